#include "digitizer/data_format_dialog.h"
#include <cstdio>
#include "digitizer/device_dialogs.h"
#include "digitizer/input_choice.h"
#include "settings/settings.h"
#include "toolkit/cluster.h"
#include "toolkit/statictext.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/entry_dialog.h"
#include "ui/integer_text.h"
#include "ui/message_box.h"
#include "ui/dialog_placement.h"
#include "ui/setup_dialog.h"

std::array<std::string, 5> AsciiLayoutTexts;

namespace {
constexpr uint16_t formats = dfUIOFBinary + 1;
// The serial formats and the input device after them.
constexpr uint16_t choices = dfInputDevice + 1;
constexpr size_t layoutTextMax = 3;
constexpr uint8_t layoutHistory = 2;

enum class TAsciiOutcome { Accepted, Cancelled, NoDialog };

// The format the dialog shows chosen: the input device while it is the
// tablet, else the serial format last confirmed. The setup file keeps only
// the serial one.
uint16_t ShownChoice = 0;

std::string RightAligned(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", value);
    return text;
}

void FillAsciiLayoutTexts() {
    const TAsciiLayout& a = Settings.Ascii;
    AsciiLayoutTexts = {RightAligned(a.ButtonPos), RightAligned(a.Start[0]), RightAligned(a.Length[0]),
                        RightAligned(a.Start[1]), RightAligned(a.Length[1])};
}

// The format dialog; true when confirmed, with ShownChoice set.
bool RunFormatDialog() {
    TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 34, 12), "Data Format", hcDataFormatDialog);
    if (!d) return false;
    PlaceDialogTop(d.get(), 2);
    auto* choice = new TRadioButtons(TRect(5, 2, 29, 8),
                                     {"~A~SCII", "~L~ow Res Binary", "~H~igh Res Binary", "~M~M Format Binary",
                                      "~U~IOF Format Binary", "~I~nput device (USB)"});
    choice->helpCtx = hcDataFormatDialog;
    d->Insert(choice);
    TNoteLines lines;
    lines[0] = "  Indicate type of data digitizer will send.  ";
    TDataRecord record;
    record.PutWord(ShownChoice);
    if (!RunSetupDialog(std::move(d), lines, 1, record)) return false;
    size_t offset = 0;
    ShownChoice = ChoiceInRange(record.GetWord(offset), choices);
    if (ShownChoice < formats) Settings.FormatChoice = ShownChoice;
    return true;
}

void InsertLayoutRow(TEntryDialog* d, int y, const std::string& text) {
    d->Insert(new TStaticText(TRect(3, y, 3 + int(text.size()) + 1, y + 1), text));
    TRect r;
    InputBounds5(33, y, r);
    InsertEntryWithHistory(d, r, layoutTextMax, layoutHistory, hcHistoryList);
}

// The ASCII format dialog, again after each entry that is not valid.
TAsciiOutcome AsciiFormatDialog() {
    for (;;) {
        TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 44, 13), "ASCII Format Parameters", hcDataFormatDialog);
        if (!d) return TAsciiOutcome::NoDialog;
        PlaceDialogTop(d.get(), 0);
        InsertLayoutRow(d.get(), 2, "Button Character Positon:");
        InsertLayoutRow(d.get(), 4, "X Coordinate Start Positon:");
        InsertLayoutRow(d.get(), 5, "X Coordinate Length:");
        InsertLayoutRow(d.get(), 7, "Y Coordinate Start Positon:");
        InsertLayoutRow(d.get(), 8, "Y Coordinate Length:");
        TNoteLines lines;
        lines[0] = "  Format of line of ASCII output from digitizer.  ";
        TDataRecord record;
        for (const std::string& t : AsciiLayoutTexts) record.PutString(t, layoutTextMax);
        // An entry that is not valid is reported with the instruction still shown.
        bool valid = false;
        auto check = [&valid](const TDataRecord& entered) {
            size_t offset = 0;
            for (std::string& t : AsciiLayoutTexts) t = entered.GetString(offset, layoutTextMax);
            valid = CheckAsciiLayout();
        };
        if (!RunSetupDialog(std::move(d), lines, 1, record, check)) return TAsciiOutcome::Cancelled;
        if (valid) return TAsciiOutcome::Accepted;
    }
}
}

bool CheckAsciiLayout() {
    std::array<int16_t, 5> v{};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!IntegerText(AsciiLayoutTexts[i], true, v[i])) {
            AlertBox("ERROR!", "Invalid input data.", cmOK, hcMessageBox);
            return false;
        }
    }
    TAsciiLayout& a = Settings.Ascii;
    a.ButtonPos = v[0];
    a.Start[0] = v[1];
    a.Length[0] = v[2];
    a.Start[1] = v[3];
    a.Length[1] = v[4];
    return true;
}

void DataFormatDialog() {
    FillAsciiLayoutTexts();
    ShownChoice = InputDeviceChosen() ? dfInputDevice : ChoiceInRange(Settings.FormatChoice, formats);
    bool inputDevice = false;
    for (;;) {
        if (!RunFormatDialog()) return;
        if (ShownChoice == dfInputDevice) {
            // Which device, as for ASCII which layout; Cancel comes back here.
            TInputDeviceChoice choice = CurrentInputDeviceChoice();
            if (!InputDeviceDialog(choice)) continue;
            StoreInputDeviceChoice(choice);
            // The device is the input device's whole link: it is set up.
            CommChosen = true;
            inputDevice = true;
            break;
        }
        if (Settings.FormatChoice != dfAscii) {
            Settings.Format = TDataFormat(Settings.FormatChoice);
            break;
        }
        TAsciiOutcome outcome = AsciiFormatDialog();
        if (outcome == TAsciiOutcome::NoDialog) return;
        if (outcome == TAsciiOutcome::Accepted) {
            Settings.Format = dfAscii;
            break;
        }
        // Cancelled: the format dialog again, showing ASCII.
    }
    SetInputDeviceChosen(inputDevice);
    // The tablet is read in the new format at once.
    RefreshCoords();
    if (CommChosen) NotConfigured = false;
}
