/*
 * Brackets a digitizing run: the start acquires the output file and then the tablet, and the end
 * releases the note and the file. A step that fails stops the start, so callers may begin
 * prompting only after true and then finish through EndDigitizing.
 */
#include "digitizing/run_frame.h"
#include "digitizer/port_binding.h"
#include "digitizing/placement.h"
#include "digitizing/run_output.h"
#include "host/host.h"
#include "mapview/live_map.h"
#include "settings/settings.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/dialog_placement.h"
#include "ui/file_name_dialog.h"
#include "ui/message_box.h"

namespace {
void OutOfMemory() {
    if (AppServices()) AppServices()->OutOfMemory();
}
}

bool SelectOutputFile() {
    if (Host().memory->LowMemory()) {
        OutOfMemory();
        return false;
    }
    return ChooseFileName("*.*", "Select output file:", "~N~ame", 1, OutputFileName);
}

bool StartDigitizing(TDataKind kind) {
    TAppServices* app = AppServices();
    if (NotConfigured) {
        if (app) app->Broadcast(cmNotConfigured);
        return false;
    }
    if (!SelectOutputFile()) return false;
    if (!OpenOutputFile()) {
        AlertBox("ERROR!", "Cannot open file " + OutputFileName, cmOK, hcMessageBox);
        return false;
    }
    // The file is already open at this point, so a failure has to close it before returning.
    if (!app || !app->ShowCoords()) {
        // Nothing was written to it yet.
        (void)CloseOutputFile();
        AlertBox("ERROR!", CouldNotInitializeText(), cmOK, hcMessageBox);
        if (Host().memory->LowMemory()) OutOfMemory();
        return false;
    }
    // Comes last, so a refused start never reaches the map.
    MapRunStarts(kind);
    return true;
}

void CloseRunFile() {
    if (!CloseOutputFile()) AlertBox("WARNING!", "Error closing file " + OutputFileName, cmOK, hcMessageBox);
}

void EndDigitizing(TOwnedView<TNoteWindow> note) {
    // The note goes first, so that it is off the screen before closing raises any error box.
    note.reset();
    CloseRunFile();
}
