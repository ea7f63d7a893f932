#pragma once
#include <cstdint>
#include "toolkit/history.h"

// A history button with a help context of its own; its drop-down list
// takes that context, so the status line shows the list's hint while it is
// open ("Select an entry from the list..." for hcHistoryList).
class TContextHistory : public THistory {
public:
    TContextHistory(const TRect& bounds, TInputLine* link, uint8_t historyId, uint16_t helpCtx);
};
