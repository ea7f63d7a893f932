// The whole program on the headless terminal, driven by fuzzed keys, mouse
// presses, resizes, ticks, low memory and tablet bytes, and asked to end by
// a termination signal when the input runs out: nothing crashes, every run
// ends, no modal view is left behind, a digitizing run's output file is
// closed, and after the exit steps the tablet's port is closed.
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>
#include <vector>
#include "app/app_state.h"
#include "app/digitizer_app.h"
#include "app/startup.h"
#include "calibration/transform.h"
#include "digitizer/digitizer.h"
#include "digitizer/serial_driver.h"
#include "digitizer/simulated_pc.h"
#include "digitizing/prompt.h"
#include "digitizing/run_output.h"
#include "files/file_viewer.h"
#include "host/host.h"
#include "host/printer.h"
#include "settings/settings.h"
#include "toolkit/driver/headless.h"
#include "toolkit/modal.h"
#include "toolkit/view.h"

namespace {
// The keys the program acts on, and a few it does not; the Alt keys of the
// menu titles (F, S, D, W, H), Alt-1 and Alt-2 by their PC codes.
const uint16_t keys[] = {
    kbF1,       kbF2,    kbF3,   kbF5,    kbF6,   kbF9,   kbF10,  kbEsc,  kbEnter, kbSpace, kbTab,  kbShiftTab,
    kbUp,       kbDown,  kbLeft, kbRight, kbHome, kbEnd,  kbPgUp, kbPgDn, kbIns,   kbDel,   kbBack, kbCtrlF5,
    kbCtrlLeft, kbAltF1, kbAltX, 0x2100,  0x1F00, 0x2000, 0x1100, 0x2300, 0x7800,  0x7900,
};

// A folder of the fuzzer's own with a help file and a text file to view;
// whatever a run writes there is removed after it, and the folder when
// the fuzzer ends.
struct TWorkFolder {
    TWorkFolder() {
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        std::ofstream(dir / "VORNEL.HLP") << "     0\r\nDESKTOP HELP\r\n\x01\r\n  4368\r\nA TOPIC\r\n\x01\r\n";
        std::ofstream(dir / "notes.txt") << "first line\nsecond line, a longer one\n\tthird\n";
        for (const auto& e : std::filesystem::directory_iterator(dir)) kept.insert(e.path());
    }
    ~TWorkFolder() {
        std::error_code ec;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        std::filesystem::remove_all(dir, ec);
    }
    void Clean() {
        std::filesystem::current_path(dir);
        std::vector<std::filesystem::path> extra;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (!kept.count(e.path())) extra.push_back(e.path());
        for (const auto& p : extra) std::filesystem::remove_all(p);
    }
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vornel-fuzz-app-" + std::to_string(getpid()));
    std::set<std::filesystem::path> kept;
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TWorkFolder folder;
    // Only the simulated PC's ports and a recording printer: no device or
    // printer command of the host is reached.
    for (const char* name : {"VORNEL_COM1", "VORNEL_COM2", "VORNEL_COM3", "VORNEL_COM4", "VORNEL_LPT1", "VORNEL_LPT2",
                             "VORNEL_LPT3", "VORNEL_LPT4"})
        unsetenv(name);
    THandClock ticks;
    TFixedClock clock;
    clock.time = TTimeOfDay{2026, 12, 22, 12, 30, 5};
    TForcedMemory memory;
    TCountingSpeaker speaker;
    TRecordingShell shell;
    TRecordingPrinter printers;
    Host().printers = &printers;
    Host().ticks = &ticks;
    Host().clock = &clock;
    Host().memory = &memory;
    Host().speaker = &speaker;
    Host().shell = &shell;
    TView::ResetCommands();
    ResetStartupState();
    ResetSettingsState();
    ResetAppState();
    ResetSerialDriver();
    ResetDigitizerState();
    ResetTransformState();
    ResetPromptState();
    ResetRunOutput();
    ViewerNumber = 1;
    TileMode = false;
    DeriveProgramNames((folder.dir / "vornel").string());
    TSimulatedPC pc;
    SetPortLayer(&pc);

    // A long script only repeats what a shorter one does, and each step
    // redraws the screen: the first few hundred steps are the ones run.
    size = std::min<size_t>(size, 1024);
    THeadlessDriver driver(80, 25, &ticks);
    size_t i = 0;
    auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
    while (i < size) {
        uint8_t op = next();
        switch (op % 8) {
        case 0:
            driver.Key(keys[next() % (sizeof keys / sizeof keys[0])]);
            break;
        case 1: {
            uint8_t c = next();
            driver.Type(c & 0x80 ? std::string("é") : std::string(1, char(0x20 + c % 0x5F)));
            break;
        }
        case 2: {
            int x = next() % 100, y = next() % 40;
            driver.Click(x, y, op & 0x80);
            break;
        }
        case 3: {
            int x = next() % 100, y = next() % 40;
            if (op & 0x40) driver.Press(x, y);
            else if (op & 0x80) driver.Drag(x, y);
            else driver.Release(x, y);
            break;
        }
        case 4:
            driver.Ticks(next());
            break;
        case 5: {
            size_t n = std::min<size_t>(next() % 24 + 1, size - std::min(i, size));
            std::vector<uint8_t> bytes(data + i, data + i + n);
            i += n;
            driver.Then([&pc, bytes] { pc.Receive(bytes); });
            break;
        }
        case 6: {
            int w = 20 + next() % 120, h = 5 + next() % 50;
            driver.ResizeTo(w, h);
            break;
        }
        case 7:
            if (op & 0x80) driver.Then([&memory] { memory.low = !memory.low; });
            // The tablet set up, as by the communication dialog: the
            // calibrations and the digitizing runs may start.
            else if (op & 0x40) driver.Then([] { NotConfigured = false; });
            else driver.Idle(1 + next() % 4);
            break;
        }
    }
    driver.EndBySignal(SIGTERM);
    {
        TDigitizerApp app(driver);
        app.Init({});
        app.Run();
        if (ModalTop() != nullptr) std::abort();
        // A digitizing run ended with the program's run, and closed its file.
        if (OutputFile.IsOpen()) std::abort();
        // The exit steps, the exit save among them, as the program takes them.
        app.Done();
        if (ModalTop() != nullptr) std::abort();
    }
    if ((pc.PicMask() & 0x10) == 0 || CoordView != nullptr) std::abort();
    SetPortLayer(nullptr);
    ResetSerialDriver();
    ResetHost();
    folder.Clean();
    return 0;
}
