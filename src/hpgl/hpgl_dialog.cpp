/*
 * Builds the plot dialog control by control; nothing is run or read back here. The input and radio
 * helpers create a control, give it its help context, insert it and return the pointer that labels
 * and history buttons link to. The order in which input lines and radio clusters go in is the
 * order of the dialog's data record, so it must match what HpglRecord writes: paper, four extents,
 * delete, tolerance, rotation, scale, output file.
 */
#include "hpgl/hpgl_dialog.h"
#include "settings/settings.h"
#include "toolkit/cluster.h"
#include "toolkit/label.h"
#include "toolkit/statictext.h"
#include "ui/commands.h"
#include "ui/context_history.h"

namespace {
TEntryInputLine* InsertInput(TEntryDialog* d, const TRect& r, size_t maxLen, uint16_t helpCtx) {
    auto* line = new TEntryInputLine(r, maxLen);
    line->helpCtx = helpCtx;
    d->Insert(line);
    return line;
}

TRadioButtons* InsertRadios(TEntryDialog* d, const TRect& r, std::vector<std::string> items, uint16_t helpCtx) {
    auto* radios = new TRadioButtons(r, std::move(items));
    radios->helpCtx = helpCtx;
    d->Insert(radios);
    return radios;
}

// r comes by value, so placing the history button beside link leaves the caller's rectangle as it
// was.
void InsertHistoryAfter(TEntryDialog* d, TRect r, TEntryInputLine* link, uint8_t historyId) {
    HistoryBoundsAfter(r);
    d->Insert(new TContextHistory(r, link, historyId, hcHistoryList));
}

// The line character takes more than one byte in UTF-8, so it is appended as a string and not
// repeated as a char.
std::string Separator() {
    std::string s;
    for (int i = 0; i < 36; ++i) s += "─";
    return s;
}
}

TOwnedView<TEntryDialog> NewHpglDialog() {
    TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 63, 19), "Create HPGL Output", hcHpglDialog);
    // Tested before the first insert, since the helpers dereference the dialog.
    if (!d) return nullptr;
    TRect r;
    auto* paper = InsertRadios(d.get(), TRect(4, 3, 23, 13),
                               {"A   (8½ x 11)", "B   (11 x 17)", "C   (17 x 22)", "D   (22 x 34)", "E   (34 x 44)",
                                "A0", "A1", "A2", "A3", "A4"},
                               hcHpglPaperSize);
    d->Insert(new TLabel(TRect(3, 2, 14, 3), "~P~aper Size", paper));

    InputBounds12(47, 3, r);
    auto* minX = InsertInput(d.get(), r, HpglTextMax, hcHpglExtents);
    d->Insert(new TLabel(TRect(24, 2, 40, 3), "P~l~ot Parameters", minX));
    // Rows 4 to 6 hold minimum Y, maximum X and maximum Y, following minimum X on row 3.
    for (int y = 4; y <= 6; ++y) {
        InputBounds12(47, y, r);
        InsertInput(d.get(), r, HpglTextMax, hcHpglExtents);
    }

    auto* deleteClose = InsertRadios(d.get(), TRect(50, 8, 59, 10), {"No", "Yes"}, hcHpglDeleteClose);
    d->Insert(new TLabel(TRect(24, 8, 49, 9), "~D~elete points too close?", deleteClose));
    InputBounds8(36, 9, r);
    auto* tolerance = InsertInput(d.get(), r, HpglTextMax, hcHpglDeleteClose);
    InsertHistoryAfter(d.get(), r, tolerance, hpglToleranceHistory);
    d->Insert(new TLabel(TRect(24, 9, 35, 10), "~T~olerance:", tolerance));

    auto* rotate = InsertRadios(d.get(), TRect(33, 11, 42, 13), {"0°", "90°"}, hcHpglRotate);
    d->Insert(new TLabel(TRect(24, 11, 32, 12), "~R~otate:", rotate));

    InputBounds8(48, 12, r);
    auto* scale = InsertInput(d.get(), r, HpglTextMax, hcHpglScale);
    InsertHistoryAfter(d.get(), r, scale, hpglScaleHistory);
    d->Insert(new TLabel(TRect(48, 11, 59, 12), "~S~cale X/Y:", scale));

    r = TRect(17, 14, 56, 15);
    auto* output = InsertInput(d.get(), r, FileNameMax, hcHpglOutputFile);
    InsertHistoryAfter(d.get(), r, output, hpglOutputFileHistory);
    d->Insert(new TLabel(TRect(3, 14, 16, 15), "Output ~F~ile:", output));

    const char* extents[] = {
        "Minimum X coordinate:", "Minimum Y coordinate:", "Maximum X coordinate:", "Maximum Y coordinate:"};
    // Caption i stands on row 3 + i and must keep the order of the inputs: i = 3, maximum Y, is on
    // row 6.
    for (int i = 0; i < 4; ++i) d->Insert(new TStaticText(TRect(25, 3 + i, 46, 4 + i), extents[i]));
    d->Insert(new TStaticText(TRect(25, 7, 59, 8), Separator()));
    d->Insert(new TStaticText(TRect(25, 10, 59, 11), Separator()));
    return d;
}
