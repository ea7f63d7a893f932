#pragma once
#include <string>
#include <vector>
#include "toolkit/program.h"
#include "ui/app_services.h"

// The application: the patterned desktop, the program's menus and status
// line, the clock (or the coordinate display) on the menu-bar line, the help
// hook on every event, and one procedure per command.
class TDigitizerApp : public TApplication, public TAppServices {
public:
    explicit TDigitizerApp(TDriver& driver);
    ~TDigitizerApp() override;

    // Everything after the resident check: screen, background, About box,
    // command line, settings, clock and free-memory views.
    void Init(const std::vector<std::string>& args);
    // The exit steps, once, after the run: the clock and free-memory views
    // go, the coordinate display closes (and with it the tablet's port),
    // and, once the digitizer setup is known, the configuration is written
    // back. Every way the program ends after its start passes here (Alt-X,
    // Exit Program, and the signals that end it the same way), so each one
    // saves as Alt-X does. A failed save shows its message and the exit
    // goes on.
    void Done();

    void GetEvent(TEvent& event) override;
    void HandleEvent(TEvent& event) override;
    void Idle() override;
    bool IdleWorkPending() override;
    TDesktop* InitDesktop(const TRect& r) override;
    TStatusLine* InitStatusLine(const TRect& r) override;
    TView* InitMenuBar(const TRect& r) override;
    void OutOfMemory() override;
    virtual void ShowAbout(uint32_t ticks);
    virtual void SetHelpContext(uint16_t ctx);

    bool ShowCoords() override;
    void HideCoords() override;
    TView* CoordDisplay() override;
    bool CoordsShown() override;
    void Broadcast(uint16_t command) override;
    TDesktop* Desktop() override;

    void InitBackground();
    void InsertTimeView();
    void InsertMemoryView();
    void ToggleCoords();
    void MakeCoordView();
    void PollTablet();
    void ShowNotConfigured();
    void DosShell();

private:
    bool Dispatch(uint16_t command);
    void CloseViews();
    bool done = false;
};
