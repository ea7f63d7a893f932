/*
 * Records outcrops one after another until the user cancels at a centre, the tablet goes, memory
 * runs short or the data dialog can't be built. For each one, TakeOutcrop collects three presses,
 * the two strike ends give the dip direction, the dialog asks for the remaining figures and one
 * line is written. The north angle has to be dealt with before the first outcrop, since the dip
 * direction is computed from it.
 */
#include "calibration/angles.h"
#include "digitizing/north_calibration.h"
#include "digitizer/number_format.h"
#include "digitizing/modes.h"
#include "digitizing/placement.h"
#include "digitizing/prompt.h"
#include "digitizing/record_lines.h"
#include "digitizing/run_frame.h"
#include "digitizing/run_output.h"
#include "host/host.h"
#include "settings/settings.h"
#include "toolkit/statictext.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/entry_dialog.h"

namespace {
// The instruction for each of the three points, with the symbol's part
// that is meant: its centre, then the strike line's counter-clockwise
// (left) and clockwise (right) end.
std::string OutcropPromptText(uint16_t point) {
    switch (point) {
    case 0:
        return "Digitize centre of outcrop symbol: \u2192 \u251C";
    case 1:
        return "Digitize strike line CCW to dip direction: \u2192 \u2500\u2534\u2500";
    default:
        return "Digitize strike line CW to dip direction: \u2500\u2534\u2500 \u2190";
    }
}

struct TRaw {
    long double X = 0, Y = 0;
};

// The next press overwrites these settings, so each strike end is copied out as soon as it is
// taken.
TRaw LastRaw() { return {Settings.LastRawX, Settings.LastRawY}; }

// Takes the centre and the two ends of one outcrop; false when the run
// ends (the centre's prompt cancelled, or the tablet gone).
bool TakeOutcrop(std::string& position, TRaw& a, TRaw& b) {
    PointCounter = 0;
    while (PointCounter < 3) {
        uint16_t end = RunPrompt(60, "Digitizing outcrops...", hcOutcropsRun, OutcropPromptText(PointCounter));
        if (end != cmOK) {
            if (end == cmTabletLost || PointCounter == 0) return false;
            // Goes back one point: cancelling the third prompt turns 2 into 1, so the second point
            // is asked for again and its new press replaces the old one in a.
            --PointCounter;
            continue;
        }
        // The prompt has already counted the press, so 1 is the centre, 2 the counter-clockwise
        // end and 3 the clockwise end. The centre is kept as text for the record, the ends as raw
        // counts for the angle.
        if (PointCounter == 1) position = PositionText(CapturedText);
        else if (PointCounter == 2) a = LastRaw();
        else b = LastRaw();
    }
    return true;
}

TEntryInputLine* AddField(TEntryDialog* d, const TRect& bounds, size_t maxLength, uint8_t historyId) {
    return InsertEntryWithHistory(d, bounds, maxLength, historyId, hcListSelect);
}

enum class TDialogEnd { Ok, Cancelled, NotCreated };

// The "Outcrop Data" dialog, offering the record's texts; on Ok they are
// taken back into it.
TDialogEnd OutcropDataDialog(const std::string& position, const std::string& dipDirection, TOutcropData& data) {
    TOwnedView<TEntryDialog> d = NewDialog(TRect(0, 0, 47, 12), "Outcrop Data", hcOutcropDataDialog);
    if (!d) return TDialogEnd::NotCreated;
    TRect r;
    d->Insert(new TStaticText(TRect(3, 2, 13, 3), "Position:"));
    d->Insert(new TStaticText(TRect(16, 2, 40, 3), position));
    d->Insert(new TStaticText(TRect(3, 4, 18, 5), "Dip Direction:"));
    d->Insert(new TStaticText(TRect(19, 4, 25, 5), dipDirection));
    d->Insert(new TStaticText(TRect(27, 4, 32, 5), "Dip:"));
    InputBounds8(33, 4, r);
    TEntryInputLine* dip = AddField(d.get(), r, 6, 15);
    d->Insert(new TStaticText(TRect(3, 6, 14, 7), "Elevation:"));
    InputBounds8(3, 7, r);
    TEntryInputLine* elevation = AddField(d.get(), r, 10, 14);
    d->Insert(new TStaticText(TRect(16, 6, 23, 7), "Other:"));
    TEntryInputLine* other = AddField(d.get(), TRect(16, 7, 41, 8), 128, 16);
    dip->SetText(data.Dip);
    elevation->SetText(data.Elevation);
    other->SetText(data.Other);
    bool ok = d->ExecuteOkCancel();
    // The texts are replaced together and only on Ok, so a cancelled dialog leaves data as the
    // last accepted record had it.
    if (ok) data = {dip->Text(), elevation->Text(), other->Text()};
    return ok ? TDialogEnd::Ok : TDialogEnd::Cancelled;
}
}

void WriteOutcropRecord(const std::string& position, const std::string& dipDirection, const TOutcropData& data) {
    WriteOutputLine(OutcropRecordLine(position, data.Elevation, dipDirection, data.Dip, data.Other), TLineKind::Told);
}

void DigitizeOutcrops() {
    if (!StartDigitizing(TDataKind::Outcrops)) return;
    if (Settings.North.Unset) {
        // Cancelling the north calibration does not end the run while the coordinates are still
        // shown; it goes on with the angle Settings.North holds.
        CalibrateNorth();
        // Without the tablet (it could not be opened again, or went away)
        // there is nothing to wait for.
        if (!AppServices() || !AppServices()->CoordsShown()) {
            CloseRunFile();
            return;
        }
    }
    // Declared outside the loop so that each dialog offers the dip, elevation and other text
    // accepted for the outcrop before.
    TOutcropData data;
    TOwnedView<TNoteWindow> note = ShowBottomNote({"  Press digitizer mouse button to register points.  "});
    for (;;) {
        if (Host().memory->LowMemory()) {
            if (AppServices()) AppServices()->OutOfMemory();
            break;
        }
        std::string position;
        TRaw a, b;
        if (!TakeOutcrop(position, a, b)) break;
        // The order of the ends matters: a is the counter-clockwise one and b the clockwise one,
        // as the prompts ask for them.
        long double angle = DipDirection(a.X, a.Y, b.X, b.Y, Settings.North.Angle);
        std::string dipDirection = FormatNumber(RadToDeg(angle), 3, 0);
        TDialogEnd end = OutcropDataDialog(position, dipDirection, data);
        // A dialog that could not be built ends the run; a cancelled one only drops this outcrop,
        // and the loop asks for the next centre.
        if (end == TDialogEnd::NotCreated) break;
        if (end == TDialogEnd::Ok) WriteOutcropRecord(position, dipDirection, data);
    }
    EndDigitizing(std::move(note));
}
