/*
 * Runs the printer port and output precision dialogs and stores their results in Settings. Both
 * fill a TDataRecord, hand it with the dialog to RunSetupDialog and read the answer from the same
 * record. PrecisionDialog repeats its dialog until CheckPrecision accepts the two texts, which
 * stay in WidthText and DecimalsText between rounds. Settings is written only after that, so a
 * cancel in any round changes nothing there.
 */
#include "settings/setup_dialogs.h"
#include <cstdio>
#include "settings/settings.h"
#include "toolkit/cluster.h"
#include "toolkit/label.h"
#include "toolkit/statictext.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/entry_dialog.h"
#include "ui/integer_text.h"
#include "ui/message_box.h"
#include "ui/dialog_placement.h"
#include "ui/setup_dialog.h"

namespace {
// The widest number the coordinate display keeps room for.
constexpr int widthMax = 12;
constexpr int decimalsMax = 10;
constexpr size_t precisionTextMax = 3;
constexpr uint8_t precisionHistory = 4;
constexpr uint16_t printerPorts = 4;

// The width is a minimum: 10 in width 3 gives one blank and 10, while 1234 would keep its four
// digits.
std::string RightAligned(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%*d", width, value);
    return text;
}

// The texts of the precision dialog, kept between its runs within one use.
std::string WidthText, DecimalsText;

void InsertPrecisionField(TEntryDialog* d, int y, const std::string& label, int labelRight) {
    TRect r;
    InputBounds5(19, y, r);
    auto* line = InsertEntryWithHistory(d, r, precisionTextMax, precisionHistory, hcHistoryList);
    d->Insert(new TLabel(TRect(5, y, labelRight, y + 1), label, line));
}

// One run of the dialog with the texts as they stand; false when cancelled.
bool RunPrecisionDialog() {
    TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 32, 9), "Output Precision", hcPrecisionDialog);
    if (!d) return false;
    PlaceDialogTop(d.get(), 3);
    InsertPrecisionField(d.get(), 2, "~W~idth:", 12);
    InsertPrecisionField(d.get(), 4, "~P~recision:", 16);
    TNoteLines lines;
    lines[0] = "  Set output data WIDTH (between 1 and " + RightAligned(widthMax, 2) + ")  ";
    lines[1] = "  and PRECISION (between 0 and WIDTH - 2).";
    TDataRecord record;
    // The texts go in as the fields were inserted, width before decimals, and are read back below
    // in that order with one running offset.
    record.PutString(WidthText, precisionTextMax).PutString(DecimalsText, precisionTextMax);
    // The dialog is moved away here, so it must be complete by now and d must not be used
    // afterwards.
    if (!RunSetupDialog(std::move(d), lines, 2, record)) return false;
    size_t offset = 0;
    WidthText = record.GetString(offset, precisionTextMax);
    DecimalsText = record.GetString(offset, precisionTextMax);
    return true;
}
}

// The results are written only on Accepted; otherwise width and decimals keep what the caller had
// in them.
TPrecisionCheck CheckPrecision(const std::string& widthText, const std::string& decimalsText, int& width,
                               int& decimals) {
    int16_t w = 0, d = 0;
    if (!IntegerText(widthText, false, w) || !IntegerText(decimalsText, false, d)) return TPrecisionCheck::Invalid;
    // Copied to int so that adding to the largest 16-bit width cannot overflow.
    int wide = w, places = d;
    if (wide <= places) wide += 2;
    // The limits apply to the width after the step above: 10 and 10 arrive as 12 and 10 and pass,
    // 11 and 11 arrive as 13 and 11 and fail.
    if (wide < 1 || wide > widthMax || places < 0 || places > decimalsMax) return TPrecisionCheck::OutOfRange;
    width = wide;
    decimals = places;
    return TPrecisionCheck::Accepted;
}

void PrinterPortDialog() {
    TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 30, 11), "Printer", hcPrinterDialog);
    if (!d) return;
    PlaceDialogTop(d.get(), 2);
    auto* ports = new TRadioButtons(TRect(10, 3, 20, 7), {"LPT~1~", "LPT~2~", "LPT~3~", "LPT~4~"});
    ports->helpCtx = hcPrinterDialog;
    d->Insert(ports);
    d->Insert(new TStaticText(TRect(9, 2, 23, 3), "Parallel Port"));
    TNoteLines lines;
    lines[0] = "  Select which port your printer is connected to.  ";
    TDataRecord record;
    // The word is the index of the chosen button, so 0 stands for LPT1 and 3 for LPT4.
    record.PutWord(ChoiceInRange(Settings.PrinterPort, printerPorts));
    if (!RunSetupDialog(std::move(d), lines, 1, record)) return;
    size_t offset = 0;
    Settings.PrinterPort = ChoiceInRange(record.GetWord(offset), printerPorts);
}

void PrecisionDialog() {
    // The dialog starts from the primary pair alone; whatever the secondary pair held is
    // overwritten once the input is accepted.
    WidthText = RightAligned(Settings.Precision.Width, 3);
    DecimalsText = RightAligned(Settings.Precision.Decimals, 3);
    int width = 0, decimals = 0;
    for (;;) {
        if (!RunPrecisionDialog()) return;
        TPrecisionCheck check = CheckPrecision(WidthText, DecimalsText, width, decimals);
        if (check == TPrecisionCheck::Accepted) break;
        AlertBox("ERROR!", check == TPrecisionCheck::Invalid ? "Invalid input data." : "Input data is out of range.",
                 cmOK, hcMessageBox);
    }
    Settings.Precision.Width = uint16_t(width);
    Settings.Precision.Width2 = uint16_t(width);
    Settings.Precision.Decimals = uint16_t(decimals);
    Settings.Precision.Decimals2 = uint16_t(decimals);
    // Must follow the assignments, since it reads both widths: 12 typed gives 12 + 12 + 4 = 28
    // columns.
    UpdateDisplayWidth();
    // The display comes back at its new width.
    RefreshCoords();
}

void NotImplemented() { NoticeBox("", "Sorry, this feature not implemented yet.", cmOK, hcMessageBox); }
