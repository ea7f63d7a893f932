/*
 * Runs a session that records points, wells or positions. Wells and positions alternate between
 * the prompt, which leaves the press in CapturedText, and a data dialog, while plain points stay
 * inside one prompt. Each way out of the loop goes on to EndDigitizing, which closes the file.
 */
#include "digitizing/data_entry.h"
#include "digitizing/modes.h"
#include "digitizing/placement.h"
#include "digitizing/prompt.h"
#include "digitizing/record_lines.h"
#include "digitizing/run_frame.h"
#include "digitizing/run_output.h"
#include "host/host.h"
#include "ui/app_services.h"
#include "ui/commands.h"

namespace {
TDataKind KindOf(uint16_t mode) {
    switch (mode) {
    case hcWellsRun:
        return TDataKind::Wells;
    case hcPositionRun:
        return TDataKind::Positions;
    default:
        return TDataKind::Points;
    }
}

const char* TitleFor(uint16_t mode) {
    switch (mode) {
    case hcWellsRun:
        return "Digitizing wells...";
    case hcPositionRun:
        return "Positioning outcrops...";
    default:
        return "Digitizing points...";
    }
}
}

void WritePointRecord(const std::string& position, const std::string& data) {
    WriteOutputLine(PointRecordLine(position, data), TLineKind::Told);
}

void DigitizePoints(uint16_t mode) {
    if (!StartDigitizing(KindOf(mode))) return;
    TOwnedView<TNoteWindow> note = ShowBottomNote({"  Press digitizer mouse button to register points.  "});
    std::string data;
    for (;;) {
        if (Host().memory->LowMemory()) {
            if (AppServices()) AppServices()->OutOfMemory();
            break;
        }
        // In a plain points run ButtonPressed writes the records itself and leaves the prompt
        // open, so its return ends the run whatever the result.
        if (RunPrompt(40, TitleFor(mode), mode) != cmOK || mode == hcPointsRun) break;
        std::string position = PositionText(CapturedText);
        // Without a confirmed entry the press is dropped and the prompt opens again.
        if (DataEntryDialog(data, mode)) WritePointRecord(position, data);
    }
    EndDigitizing(std::move(note));
}
