/*
 * Takes the south and then the north end of a line and stores its angle in Settings.North, which
 * the outcrop runs read. PointCounter is shared with the prompt, which counts each accepted press
 * in it, and so tells which end is due. Leaving early keeps the old angle.
 */
#include "digitizing/north_calibration.h"
#include "digitizer/port_binding.h"
#include "calibration/angles.h"
#include "digitizing/placement.h"
#include "digitizing/prompt.h"
#include "host/host.h"
#include "settings/config_file.h"
#include "settings/settings.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/dialog_placement.h"
#include "ui/message_box.h"

void CalibrateNorth() {
    TAppServices* app = AppServices();
    if (NotConfigured) {
        if (app) app->Broadcast(cmNotConfigured);
        return;
    }
    TOwnedView<TNoteWindow> note = ShowBottomNote({"        Digitize two points on a line parallel to north.",
                                                   "  This is optional and is only needed for digitizing outcrops.  "});
    if (!app || !app->ShowCoords()) {
        AlertBox("ERROR!", CouldNotInitializeText(), cmOK, hcMessageBox);
        if (app && Host().memory->LowMemory()) app->OutOfMemory();
        return;
    }
    long double xS = 0, yS = 0;
    PointCounter = 0;
    for (;;) {
        const char* text = PointCounter == 0 ? "Digitize SOUTH end of north-striking line..."
                                             : "Digitize NORTH end of north-striking line...";
        uint16_t end = RunPrompt(50, "Calibrate North...", hcNorthPrompt, text);
        if (end != cmOK) {
            if (end == cmTabletLost || PointCounter == 0) return;
            // Cancelling the north end steps back from 1 to 0, so the south end is asked for
            // again; cancelling at 0 leaves the calibration.
            --PointCounter;
            continue;
        }
        // The press is already counted: 1 means the south end was just taken and must be copied
        // before the next press replaces LastRawX and LastRawY.
        if (PointCounter == 1) {
            xS = Settings.LastRawX;
            yS = Settings.LastRawY;
        } else {
            break;
        }
    }
    Settings.North.Angle = NorthAngle(xS, yS, Settings.LastRawX, Settings.LastRawY);
    Settings.North.Unset = false;
    note.reset();
    SaveKnownSetup();
}
