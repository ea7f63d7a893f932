/*
 * Supplies the menu tree, the palette lookup and the small recording program that the menu tests
 * drive. Start builds the program, the test then queues keys, clicks and checks on the driver, and
 * Run queues the ending command behind them and plays the script. Commands that come through to
 * the program collect in `commands`, which a test compares once Run has returned.
 */
#include "menu_fixture.h"

// Many items pass their command as help context too, so TopHelp alone tells which one is
// highlighted. The order matters: tests use fixed screen rows, and indexes in which separators
// count, so Dos Shell is items[3] of File.
std::shared_ptr<TMenu> TestMenuTree() {
    return NewMenu({
        SubMenu("~F~ile", hcTFileMenu,
                {
                    MenuItem("~V~iew A File...", cmTView, kbNoKey, hcTView),
                    MenuItem("~P~rint A File...", cmTPrint, kbNoKey, cmTPrint),
                    MenuSeparator(),
                    MenuItem("~D~os Shell", cmTShell, kbNoKey, cmTShell),
                    MenuItem("E~x~it Program", cmQuit, kbAltX, hcTExit, "Alt-X"),
                }),
        SubMenu("~S~etup", hcTSetupMenu,
                {
                    SubMenu("~C~alibrate", hcTCalibrateMenu,
                            {
                                MenuItem("Calibrate ~M~ap...", cmTMap, kbNoKey, hcTMap),
                                MenuItem("Calibrate ~N~orth...", cmTNorth, kbNoKey, cmTNorth),
                            }),
                    SubMenu("~A~dvanced Setup", hcTAdvancedMenu,
                            {
                                MenuItem("~C~omm Settings...", cmTComm, kbNoKey, hcTComm),
                                MenuItem("~D~ata Format...", cmTFormat, kbNoKey, cmTFormat),
                                MenuItem("~P~rinter Port...", cmTPort, kbNoKey, cmTPort),
                            }),
                    MenuItem("Set ~P~recision...", cmTPrecision, kbNoKey, cmTPrecision),
                    MenuSeparator(),
                    MenuItem("~L~oad Setup...", cmTLoad, kbNoKey, hcTLoad),
                    MenuItem("~S~ave Setup...", cmTSave, kbNoKey, cmTSave),
                    MenuItem("~R~eset...", cmTReset, kbNoKey, cmTReset),
                }),
        SubMenu("~D~igitize", hcTDigitizeMenu,
                {
                    MenuItem("~P~oints...", cmTPoints, kbNoKey, cmTPoints),
                    MenuItem("~W~ell Locations...", cmTWells, kbNoKey, cmTWells),
                    MenuItem("~L~ines...", cmTLines, kbNoKey, cmTLines),
                    MenuItem("~C~ontours...", cmTContours, kbNoKey, cmTContours),
                    SubMenu("~O~utcrops", hcTOutcropsMenu,
                            {
                                MenuItem("~D~igitize Outcrops...", cmTOutcrops, kbNoKey, cmTOutcrops),
                                MenuItem("~P~osition Outcrops...", cmTPosition, kbNoKey, cmTPosition),
                            }),
                }),
        SubMenu("~W~indow", hcTWindowMenu,
                {
                    MenuItem("~T~ile", cmTile, kbNoKey, 0x0550),
                    MenuItem("~C~ascade", cmCascade, kbNoKey, 0x0560),
                }),
        SubMenu("~H~elp", hcTHelpMenu,
                {
                    MenuItem("~H~elp!", cmTHelp, kbF1, cmTHelp, "F1"),
                    MenuItem("~A~bout...", cmTAbout, kbNoKey, cmTAbout),
                }),
    });
}

// AppAttr(2) reads index 1. n must be at least 1, since zero would become a huge index in the cast
// to size_t.
uint8_t AppAttr(int n) { return uint8_t(AppPalette(apColor)[size_t(n - 1)]); }

TMenuTestApp::TMenuTestApp(TDriver& driver, bool status) : TProgram(driver), withStatusLine(status) {}

TView* TMenuTestApp::InitMenuBar(const TRect& r) { return new TMenuBar(r, TestMenuTree()); }

TStatusLine* TMenuTestApp::InitStatusLine(const TRect& r) {
    if (!withStatusLine) return nullptr;
    // The first range lies inside the second, so it has to come first to win: context 0x0601 shows
    // the Alt-X text, no context the F10 text.
    return new TStatusLine(r,
                           {
                               {0x0500, 0x1FFF, {{"~Alt-X~ Exit program", kbAltX, cmQuit}}},
                               {0, 0xFFFF, {{"~F10~ Menu", kbF10, cmMenu}, {"", kbAltX, cmQuit}}},
                           });
}

void TMenuTestApp::HandleEvent(TEvent& event) {
    if (event.what == evCommand && event.message.command == cmTEndTest) {
        EndModal(cmQuit);
        ClearEvent(event);
        return;
    }
    // Noted before the base class runs, because TProgram consumes cmQuit and the check after the
    // call would miss it.
    if (event.what == evCommand && event.message.command == cmQuit) commands.push_back(cmQuit);
    TProgram::HandleEvent(event);
    // What is still a command here was left unhandled, as the command of a chosen item is; cmMenu
    // taken by the bar does not get this far.
    if (event.what == evCommand) {
        commands.push_back(event.message.command);
        ClearEvent(event);
    }
}

void TMenuTestApp::Idle() {
    ++idles;
    TProgram::Idle();
}

void MenuTest::Start(bool withStatusLine) {
    app = std::make_unique<TMenuTestApp>(driver, withStatusLine);
    app->InitApplication();
}

void MenuTest::Run() {
    // Queued last, so the test's own steps are played before the program is told to end.
    driver.Then([this] {
        TEvent quit;
        quit.what = evCommand;
        quit.message.command = cmTEndTest;
        app->PutEvent(quit);
    });
    app->Run();
}
