#pragma once
#include <memory>
#include <vector>
#include "support/support.h"
#include "toolkit/desktop.h"
#include "toolkit/program.h"
#include "toolkit/window.h"

// An application with only a desktop (screen rows 1 to 23), and a way to
// run the scripted steps through the application's own event loop.
class WindowTest : public HeadlessTest {
protected:
    WindowTest() { app.InitApplication(); }
    // Runs the program until the script's steps are done.
    void RunScript() {
        driver.Then([this] { app.EndModal(cmQuit); });
        app.Run();
    }
    TPoint Screen(const TView* v, TPoint local) const { return v->MakeGlobal(local); }
    void PostCommand(uint16_t command, void* info = nullptr) {
        TEvent e;
        e.what = evCommand;
        e.message.command = command;
        e.message.infoPtr = info;
        app.PutEvent(e);
    }

    TProgram app{driver};
};

// A window that tells when it is deleted; the flag outlives the window
// even when the application deletes it after the test's body.
class TWatchedWindow : public TWindow {
public:
    TWatchedWindow(const TRect& r, const std::string& title, int16_t number)
        : TWindow(r, title, number), deleted(std::make_shared<bool>(false)) {}
    ~TWatchedWindow() override { *deleted = true; }
    std::shared_ptr<bool> deleted;
};

// Hears the broadcasts sent to its owner and keeps the commands and infos.
class TBroadcastListener : public TView {
public:
    TBroadcastListener() : TView(TRect(0, 0, 0, 0)) { eventMask |= evBroadcast; }
    void HandleEvent(TEvent& e) override {
        if (e.what == evBroadcast) heard.push_back({e.message.command, e.message.infoPtr});
    }
    struct THeard {
        uint16_t command;
        void* info;
    };
    int Count(uint16_t command) const {
        int n = 0;
        for (auto& h : heard) n += h.command == command;
        return n;
    }
    std::vector<THeard> heard;
};
