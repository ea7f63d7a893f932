#pragma once
#include <string>
#include "app/digitizer_app.h"
#include "support/app_folder_test.h"
#include "ui/commands.h"

// The application started in a folder of its own on a simulated PC, for
// the setup dialogs; the test sends a command and scripts the keys.
class SetupTest : public TabletFolderTest {
protected:
    SetupTest() : TabletFolderTest("setup") {
        driver.Key(kbEsc).Key(kbEnter);  // the About box, the not-configured note
        app.Init({});
    }
    void Command(uint16_t command) { PutCommand(app, command); }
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

    TDigitizerApp app{driver};
};
