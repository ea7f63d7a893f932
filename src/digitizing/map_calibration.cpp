#include "digitizing/map_calibration.h"
#include "digitizing/north_calibration.h"
#include "calibration/transform.h"
#include "host/number_text.h"
#include "digitizer/digitizer.h"
#include "digitizing/placement.h"
#include "digitizing/prompt.h"
#include "host/host.h"
#include "settings/settings.h"
#include "toolkit/cluster.h"
#include "toolkit/statictext.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/dialog_placement.h"
#include "ui/entry_dialog.h"
#include "ui/message_box.h"

namespace {
constexpr int dialogRowsDown = 2;
constexpr uint8_t mapHistoryId = 3;

const char* const pointPrompts[4] = {"Digitize first known point...", "Digitize second known point...",
                                     "Digitize third known point...", "Digitize fourth known point..."};
const char* const pointNames[4] = {
    "First known point:", "Second known point:", "Third known point:", "Fourth known point:"};

void OutOfMemoryIfLow() {
    if (Host().memory->LowMemory() && AppServices()) AppServices()->OutOfMemory();
}

// The "Calibrate" dialog: X-Y or longitude-latitude. False when cancelled
// or not built.
bool ChooseCoordinateType() {
    TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 40, 9), "Calibrate", hcCalibrateDialog);
    if (!d) return false;
    TOwnedView<TNoteWindow> note = ShowBottomNote({"  You will be asked to digitize four known points on your map.  "});
    PlaceDialogTop(d.get(), dialogRowsDown);
    auto* choice = new TRadioButtons(TRect(7, 3, 33, 5), {"~X~-Y Coordinates", "~L~on-Lat Coordinates"});
    choice->helpCtx = d->helpCtx;
    d->Insert(choice);
    d->Insert(new TStaticText(TRect(12, 2, 28, 3), "Coordinate Type"));
    uint8_t data[2] = {uint8_t(Settings.CoordTypeChoice & 0xFF), uint8_t(Settings.CoordTypeChoice >> 8)};
    d->SetData(data);
    bool ok = d->ExecuteOkCancel();
    if (ok) {
        d->GetData(data);
        Settings.CoordTypeChoice = uint16_t(data[0] | data[1] << 8);
        Settings.Calib.LonLat = Settings.CoordTypeChoice == 1;
    }
    return ok;
}

TEntryInputLine* AddCoordinateField(TEntryDialog* d, int row, const char* label) {
    TRect r;
    InputBounds12(24, row, r);
    auto* line = InsertEntryWithHistory(d, r, KnownPointTextMax, mapHistoryId, hcListSelect);
    d->Insert(new TStaticText(TRect(2, row, 22, row + 1), label));
    return line;
}

enum class TEntryEnd { Valid, Cancelled, NotCreated };

// The "Map Coordinates" dialog for known point k (1 to 4), again after
// every invalid entry, with the texts typed before.
TEntryEnd EnterMapCoordinates(int k) {
    TKnownPointText& known = Settings.KnownPoints[size_t(k - 1)];
    for (;;) {
        TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 50, 11), "Map Coordinates", hcCalibrateDialog);
        if (!d) return TEntryEnd::NotCreated;
        bool lonLat = Settings.Calib.LonLat;
        d->Insert(new TStaticText(TRect(15, 2, 35, 3), pointNames[k - 1]));
        TEntryInputLine* x = AddCoordinateField(d.get(), 4, lonLat ? "   Enter Longitude:" : "Enter X coordinate:");
        TEntryInputLine* y = AddCoordinateField(d.get(), 6, lonLat ? "    Enter Latitude:" : "Enter Y coordinate:");
        x->SetText(known.X);
        y->SetText(known.Y);
        bool ok = d->ExecuteOkCancel();
        if (ok) known = {x->Text(), y->Text()};
        d.reset();
        if (!ok) return TEntryEnd::Cancelled;
        if (CheckMapEntry()) return TEntryEnd::Valid;
    }
}

TDigitizer* OpenDigitizer() {
    return AppServices() ? dynamic_cast<TDigitizer*>(AppServices()->CoordDisplay()) : nullptr;
}
}

bool CheckMapEntry() {
    size_t k = size_t(PointCounter - 1);
    const TKnownPointText& known = Settings.KnownPoints[k];
    bool xValid = TextToReal(known.X, MapPoints[k].X);
    bool yValid = TextToReal(known.Y, MapPoints[k].Y);
    if (xValid && yValid) return true;
    AlertBox("ERROR!", "Invalid input data.", cmOK, hcMessageBox);
    return false;
}

void CalibrateMap() {
    TAppServices* app = AppServices();
    if (NotConfigured) {
        if (app) app->Broadcast(cmNotConfigured);
        return;
    }
    if (!ChooseCoordinateType()) return;
    if (!app || !app->ShowCoords()) {
        AlertBox("ERROR!", "Could not initialize.", cmOK, hcMessageBox);
        OutOfMemoryIfLow();
        return;
    }
    PointCounter = 0;
    for (;;) {
        uint16_t end = RunPrompt(50, "Calibrate...", hcCalibratePrompt, pointPrompts[PointCounter]);
        if (end == cmTabletLost) return;
        if (end != cmOK) {
            if (PointCounter == 0) return;
            --PointCounter;
            continue;
        }
        int k = PointCounter;
        DigPoints[size_t(k - 1)].X = Settings.LastRawX;
        DigPoints[size_t(k - 1)].Y = Settings.LastRawY;
        TEntryEnd entry = EnterMapCoordinates(k);
        if (entry == TEntryEnd::NotCreated) return;
        if (entry == TEntryEnd::Cancelled) {
            PointCounter = uint16_t(k - 1);
            continue;
        }
        if (PointCounter < 4) continue;
        TDigitizer* digitizer = OpenDigitizer();
        if (!digitizer) {
            AlertBox("ERROR!", "Could not initialize.", cmOK, hcMessageBox);
            return;
        }
        if (!digitizer->Calibrate(DigPoints, MapPoints)) {
            AlertBox("ERROR!", "Three or more points lie on a straight line.", cmOK, hcMessageBox);
            PointCounter = 0;
            continue;
        }
        Settings.Precision.Decimals = Settings.Calib.LonLat ? 6 : 2;
        digitizer->UpdatePosition();
        CalibrateNorth();
        return;
    }
}
