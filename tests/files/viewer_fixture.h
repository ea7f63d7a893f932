/*
 * Gives viewer tests a running application without a screen, and stands in itself for the
 * application's services. The application is initialised before the fixture registers through
 * SetAppServices. OutOfMemory only counts its calls, so a test can check them.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "support/support.h"
#include "toolkit/desktop.h"
#include "toolkit/program.h"
#include "ui/app_services.h"

// An application with a desktop and a temporary folder for the files the
// test views.
class ViewerTest : public HeadlessTest, public TAppServices {
protected:
    ViewerTest() : app(driver) {
        app.InitApplication();
        SetAppServices(this);
        std::filesystem::create_directories(dir);
    }
    ~ViewerTest() override {
        // Taken back here because app and the other members are destroyed after this body.
        SetAppServices(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    bool ShowCoords() override { return false; }
    void HideCoords() override {}
    void OutOfMemory() override { ++outOfMemory; }
    void Broadcast(uint16_t) override {}
    TDesktop* Desktop() override { return app.deskTop; }

    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vornel-view-" + std::to_string(::getpid()));
    TProgram app;
    int outOfMemory = 0;
};
