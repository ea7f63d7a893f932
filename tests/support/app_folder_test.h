#pragma once
#include <filesystem>
#include <string>
#include <unistd.h>
#include "app/app_state.h"
#include "app/startup.h"
#include "calibration/transform.h"
#include "digitizer/digitizer.h"
#include "digitizer/serial_driver.h"
#include "digitizer/simulated_pc.h"
#include "digitizing/prompt.h"
#include "digitizing/run_output.h"
#include "mapview/live_map.h"
#include "settings/settings.h"
#include "support/support.h"
#include "toolkit/history.h"

// A test of the whole application in a folder of its own: every state the
// program keeps between runs starts from its first value, the folder is made
// and entered, and the program's names are derived as if it stood there (or
// in programDir below it). The folder is left and removed at the end, so a
// test finds no file of another.
class AppFolderTest : public HeadlessTest {
protected:
    explicit AppFolderTest(const std::string& tag, const std::string& programDir = "")
        : dir(std::filesystem::temp_directory_path() / ("vornel-" + tag + "-" + std::to_string(::getpid()))) {
        ResetStartupState();
        ResetSettingsState();
        ResetAppState();
        ResetTransformState();
        ResetDigitizerState();
        ResetPromptState();
        ResetRunOutput();
        ResetLiveMap();
        ClearHistory();
        cwd = std::filesystem::current_path();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / programDir);
        std::filesystem::current_path(dir);
        DeriveProgramNames((dir / programDir / "vornel").string());
    }
    ~AppFolderTest() override {
        ResetRunOutput();
        ResetDigitizerState();
        std::filesystem::current_path(cwd);
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path cwd;
    std::filesystem::path dir;
};

// The same with the tablet's serial ports on a simulated PC, which the test
// drives. The application, a member of the test, is gone before the ports
// are given back.
class TabletFolderTest : public AppFolderTest {
protected:
    explicit TabletFolderTest(const std::string& tag) : AppFolderTest(tag) {
        ResetSerialDriver();
        SetPortLayer(&pc);
    }
    ~TabletFolderTest() override {
        SetPortLayer(nullptr);
        ResetSerialDriver();
    }

    TSimulatedPC pc;
};
