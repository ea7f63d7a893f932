#pragma once
#include <filesystem>
#include <string>
#include <unistd.h>
#include "app/app_state.h"
#include "app/digitizer_app.h"
#include "app/startup.h"
#include "digitizer/serial_driver.h"
#include "digitizer/simulated_pc.h"
#include "settings/settings.h"
#include "support/support.h"
#include "ui/commands.h"

// The application started in a folder of its own on a simulated PC, for
// the setup dialogs; the test sends a command and scripts the keys.
class SetupTest : public HeadlessTest {
protected:
    SetupTest() {
        ResetStartupState();
        ResetSettingsState();
        ResetAppState();
        ResetSerialDriver();
        SetPortLayer(&pc);
        cwd = std::filesystem::current_path();
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        DeriveProgramNames((dir / "vornel").string());
        driver.Key(kbEsc).Key(kbEnter);  // the About box, the not-configured note
        app.Init({});
    }
    ~SetupTest() override {
        std::filesystem::current_path(cwd);
        std::filesystem::remove_all(dir);
        SetPortLayer(nullptr);
        ResetSerialDriver();
    }
    void Command(uint16_t command) {
        TEvent e;
        e.what = evCommand;
        e.message.command = command;
        app.PutEvent(e);
    }
    // Runs the program until the script ends with Alt-X.
    void Run() {
        driver.Key(kbAltX);
        app.Run();
    }
    // How often text stands on the screen.
    int Count(const std::string& text) const {
        int n = 0;
        for (int y = 0; y < TheScreen().Height(); ++y) {
            std::string row = Row(y);
            for (size_t at = row.find(text); at != std::string::npos; at = row.find(text, at + 1)) ++n;
        }
        return n;
    }

    TSimulatedPC pc;
    std::filesystem::path cwd;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vornel-setup-" + std::to_string(::getpid()));
    TDigitizerApp app{driver};
};
