#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>
#include "app/app_state.h"
#include "app/digitizer_app.h"
#include "app/startup.h"
#include "calibration/transform.h"
#include "digitizer/digitizer.h"
#include "digitizer/serial_driver.h"
#include "digitizer/simulated_pc.h"
#include "digitizing/prompt.h"
#include "digitizing/run_output.h"
#include "settings/config_file.h"
#include "settings/settings.h"
#include "support/app_folder_test.h"
#include "toolkit/desktop.h"
#include "toolkit/history.h"
#include "ui/commands.h"
#include "ui/note_window.h"

// The application started in a folder of its own with the tablet on a
// simulated PC (ASCII records on COM1) and a saved setup, so that a
// test can start calibrations and runs, press the puck's button and read
// the files written.
class TabletRunTest : public TabletFolderTest {
protected:
    TabletRunTest() : TabletFolderTest("run") {
        // A saved setup, loaded at the start as the user's would be.
        SaveConfig();
        driver.Key(kbEsc);
        app.Init({});
        EXPECT_FALSE(NotConfigured);
    }

    // One ASCII record at raw (x, y): '#', the button character, X and Y
    // right-aligned in six characters each, CR.
    static std::vector<uint8_t> Record(long x, long y, bool pressed) {
        char text[32];
        std::snprintf(text, sizeof text, "#%c%6ld%6ld\r", pressed ? '1' : '0', x, y);
        return std::vector<uint8_t>(text, text + 15);
    }
    // Steps: the tablet sends one record, and the program reads it.
    void Send(long x, long y, bool pressed = true) {
        driver.Then([this, x, y, pressed] { pc.Receive(Record(x, y, pressed)); }).Idle();
    }
    // Steps: the spacing passes, then the button is pressed at (x, y).
    void Point(long x, long y) {
        driver.Ticks(PointSpacingTicks);
        Send(x, y);
    }
    // Steps: the output file dialog is answered with name.
    void ChooseFile(const std::string& name) { driver.Type(name).Key(kbEnter); }

    void Command(uint16_t command) { PutCommand(app, command); }
    // Runs the application until the script's Alt-X.
    void Run() {
        driver.Key(kbAltX);
        app.Run();
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string FileText(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteFile(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // The screen now, for a failure message.
    std::string Screen() const { return Rows(0, 24); }
    // The lines of the notes on the desktop now, each ended by a newline:
    // on a small screen the Map window stands over a run's note.
    std::string Notes() const {
        std::string text;
        for (TView* v : app.deskTop->Children())
            if (auto* note = dynamic_cast<TNoteWindow*>(v))
                for (TView* part : note->Children())
                    if (auto* lines = dynamic_cast<TNoteView*>(part))
                        for (int i = 0; i < lines->LineCount; ++i) text += lines->Lines[size_t(i)] + "\n";
        return text;
    }

    TDigitizerApp app{driver};
};

// The coordinate text of a raw point with the identity calibration and the
// default precision (width 10, 2 decimals), written out by hand.
inline std::string Coords(const std::string& x, const std::string& y) {
    return std::string(10 - x.size(), ' ') + x + "  " + std::string(10 - y.size(), ' ') + y;
}
