/*
 * Runs the tracing of lines or contours: opens the run, asks for the elevation when the mode is
 * contours, then leaves the rest to one prompt. ContourElevation is shared state and has to be set
 * before the title is built from it.
 */
#include "digitizing/data_entry.h"
#include "digitizing/modes.h"
#include "digitizing/placement.h"
#include "digitizing/prompt.h"
#include "digitizing/run_frame.h"
#include "host/host.h"
#include "ui/app_services.h"
#include "ui/commands.h"

void DigitizeLines(uint16_t mode) {
    if (!StartDigitizing(mode == hcContoursRun ? TDataKind::Contours : TDataKind::Lines)) return;
    std::string title = "Digitizing lines...";
    int width = 40;
    std::string firstLine = "          Hold down button while tracing lines.";
    if (mode == hcContoursRun) {
        if (!DataEntryDialog(ContourElevation, hcContoursRun)) {
            // The run has already started by now, and this path never reaches EndDigitizing, so
            // the run's file is closed here.
            CloseRunFile();
            return;
        }
        title = "Digitizing " + ContourElevation + " contour...";
        width = 50;
        firstLine = "         Hold down button while tracing contours.";
    }
    TOwnedView<TNoteWindow> note =
        ShowBottomNote({firstLine, "  Press <Enter> key to signal the end of a line segment.  "});
    if (Host().memory->LowMemory()) {
        if (AppServices()) AppServices()->OutOfMemory();
    } else {
        RunPrompt(width, title, mode);
    }
    EndDigitizing(std::move(note));
}
