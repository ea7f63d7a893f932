/*
 * Asks for the one text that goes with a well, an outcrop position or a contour. The run mode
 * picks a layout, and that layout alone sets the box, label, length limit and history list of the
 * dialog built from it. The caller's text is emptied first and filled only after Ok, so a
 * cancelled or unbuilt dialog leaves it empty.
 */
#include "digitizing/data_entry.h"
#include "toolkit/statictext.h"
#include "ui/commands.h"
#include "ui/entry_dialog.h"

namespace {
// LayoutFor fills this by position, so a field added or moved here must be matched in its three
// returns.
struct TEntryLayout {
    TRect bounds;
    uint16_t helpCtx;
    const char* label;
    TRect labelBounds;
    TRect lineBounds;
    size_t maxLength;
    uint8_t historyId;
};

TEntryLayout LayoutFor(uint16_t mode) {
    constexpr size_t dataMax = 128, elevationMax = 10;
    const TRect wide(0, 0, 60, 9), dataLine(4, 3, 50, 4);
    switch (mode) {
    case hcPositionRun:
        return {wide, uint16_t(mode + 0x2000), "Enter outcrop data:", TRect(4, 2, 24, 3), dataLine, dataMax, 12};
    case hcContoursRun: {
        TRect line;
        InputBounds12(30, 2, line);
        return {TRect(0, 0, 48, 7),
                hcContourElevation,
                "Enter contour elevation:",
                TRect(4, 2, 29, 3),
                line,
                elevationMax,
                13};
    }
    default:
        return {
            wide, uint16_t(mode + 0x2000), "Enter well name and/or other data:", TRect(4, 2, 39, 3), dataLine, dataMax,
            11};
    }
}
}

bool DataEntryDialog(std::string& text, uint16_t mode) {
    text.clear();
    TEntryLayout layout = LayoutFor(mode);
    TOwnedView<TEntryDialog> d = NewDialog(layout.bounds, "", layout.helpCtx);
    if (!d) return false;
    d->Insert(new TStaticText(layout.labelBounds, layout.label));
    auto* line = InsertEntryWithHistory(d.get(), layout.lineBounds, layout.maxLength, layout.historyId, hcListSelect);
    bool ok = d->ExecuteOkCancel();
    if (ok) text = line->Text();
    return ok;
}
