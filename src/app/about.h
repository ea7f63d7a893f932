#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "toolkit/dialog.h"
#include "toolkit/owned_view.h"

// The About box: it closes at the first key or mouse press, or by itself
// once the tick count reaches its deadline.
class TAboutDialog : public TDialog {
public:
    TAboutDialog(const TRect& bounds, uint32_t deadline);
    void HandleEvent(TEvent& event) override;
    uint32_t Deadline;
};

// The program's name in block letters, row by row, in full blocks with a
// light-shade shadow.
std::vector<std::string> BlockLetterRows();
// A new About box, centred, closing after the given number of ticks.
TOwnedView<TAboutDialog> NewAboutDialog(uint32_t ticks);
