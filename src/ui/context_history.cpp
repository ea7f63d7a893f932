/*
 * Builds a toolkit history button, then sets its help context.
 */
#include "ui/context_history.h"

TContextHistory::TContextHistory(const TRect& bounds, TInputLine* link, uint8_t historyId, uint16_t ctx)
    : THistory(bounds, link, historyId) {
    helpCtx = ctx;
}
