#pragma once
#include <string>
#include <vector>
#include "support/support.h"
#include "toolkit/menu.h"
#include "toolkit/palette.h"
#include "toolkit/program.h"
#include "toolkit/statusline.h"

// Commands of the test tree: below 256, so a test can switch any of them off.
enum : uint16_t {
    cmTView = 100,
    cmTPrint,
    cmTShell,
    cmTMap,
    cmTNorth,
    cmTComm,
    cmTFormat,
    cmTPort,
    cmTPrecision,
    cmTLoad,
    cmTSave,
    cmTReset,
    cmTPoints,
    cmTWells,
    cmTLines,
    cmTContours,
    cmTOutcrops,
    cmTPosition,
    cmTHelp,
    cmTAbout,
    cmTEndTest = 250  // ends the test program's run without being recorded
};
// Help contexts of the test tree, as a program numbers them.
enum : uint16_t {
    hcTFileMenu = 0x0601,
    hcTSetupMenu,
    hcTAdvancedMenu,
    hcTCalibrateMenu,
    hcTDigitizeMenu,
    hcTOutcropsMenu,
    hcTWindowMenu = 0x0608,
    hcTHelpMenu,
    hcTExit = 0x0999,
    hcTView = 0x0510,
    hcTLoad = 0x1170,
    hcTMap = 0x1130,
    hcTComm = 0x1110
};

// The shape of a digitizing program's menus: five titles, submenus in
// Setup and Digitize, key texts, separators.
std::shared_ptr<TMenu> TestMenuTree();

// Application palette entry n (1-based) of the colour palette.
uint8_t AppAttr(int n);
// The menu colours: menu palette entries 1..6 point at application 2..7.
struct TMenuColors {
    uint8_t normal = AppAttr(2), disabled = AppAttr(3), shortcut = AppAttr(4);
    uint8_t selected = AppAttr(5), selectedDisabled = AppAttr(6), selectedShortcut = AppAttr(7);
};

// A program with the test tree on its top line that records the commands
// that reach it.
class TMenuTestApp : public TProgram {
public:
    TMenuTestApp(TDriver& driver, bool withStatusLine);
    TView* InitMenuBar(const TRect& r) override;
    TStatusLine* InitStatusLine(const TRect& r) override;
    void HandleEvent(TEvent& event) override;
    void Idle() override;
    TMenuBar* Bar() const { return static_cast<TMenuBar*>(menuBar); }
    std::vector<uint16_t> commands;
    int idles = 0;

private:
    bool withStatusLine;
};

class MenuTest : public HeadlessTest {
protected:
    MenuTest() = default;
    // Builds the program; the script must be queued before Run.
    void Start(bool withStatusLine = false);
    // Ends the program's run (closing any open menu first) and runs it.
    void Run();
    // The innermost modal view's help context, as the status line asks for it.
    uint16_t TopHelp() const { return app->TopView()->GetHelpCtx(); }
    bool MenusClosed() const { return app->TopView() == app.get(); }
    std::unique_ptr<TMenuTestApp> app;
    TMenuColors colors;
};
