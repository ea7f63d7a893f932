#pragma once
#include "support/support.h"
#include "toolkit/desktop.h"
#include "toolkit/program.h"
#include "ui/app_services.h"

// An application with a desktop, and application services that count the
// out-of-memory warnings.
class UiTest : public HeadlessTest, public TAppServices {
protected:
    UiTest() : app(driver) {
        app.InitApplication();
        SetAppServices(this);
    }
    ~UiTest() override { SetAppServices(nullptr); }
    bool ShowCoords() override { return false; }
    void HideCoords() override {}
    void OutOfMemory() override { ++outOfMemory; }
    void Broadcast(uint16_t command) override { broadcasts.push_back(command); }
    TDesktop* Desktop() override { return app.deskTop; }
    // The modal view running on the desktop.
    TView* Front() const { return app.deskTop->Current(); }

    TProgram app;
    int outOfMemory = 0;
    std::vector<uint16_t> broadcasts;
};
