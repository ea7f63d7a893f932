#include <gtest/gtest.h>
#include "app/startup.h"
#include "app/status_line.h"
#include "toolkit/modal.h"
#include "ui/commands.h"

namespace {
// The program's status line asked in a help context as the running program
// asks it: the innermost modal view has that context.
class TStatusLineAt {
public:
    // The order matters: the view needs its context and its place on the modal stack before
    // Update, which takes the context from there.
    explicit TStatusLineAt(uint16_t ctx) : line(TRect(0, 24, 80, 25)), top(TRect(0, 0, 1, 1)) {
        top.helpCtx = ctx;
        PushModal(&top);
        line.Update();
    }
    // Popped while the view still exists, since the stack was given its address.
    ~TStatusLineAt() { PopModal(&top); }
    // A copy would hold a view that was never pushed, and its destructor would pop it all the
    // same.
    TStatusLineAt(const TStatusLineAt&) = delete;
    TStatusLineAt& operator=(const TStatusLineAt&) = delete;
    TDigitizerStatusLine line;
    TView top;
};

// The texts in item order. An item that works without being shown appears as "", so {""} is one
// hidden item and {} is no item at all.
std::vector<std::string> ShownTexts(uint16_t ctx) {
    TStatusLineAt at(ctx);
    EXPECT_EQ(at.line.CurrentContext(), ctx);
    std::vector<std::string> texts;
    for (const TStatusItem& i : at.line.Items()) texts.push_back(i.text);
    return texts;
}

// The command the status line makes of a key, with every command enabled;
// 0 when the key passes on as a key.
uint16_t CommandOfKey(uint16_t ctx, uint16_t key) {
    // The set of enabled commands belongs to TView as a whole, so it is reset first for a known
    // start and again afterwards for the next test.
    TView::ResetCommands();
    for (uint16_t c : {cmClose, cmZoom, cmResize, cmNext, cmPrev}) TView::EnableCommand(c);
    TStatusLineAt at(ctx);
    TEvent e = KeyDownEvent(key);
    at.line.HandleEvent(e);
    TView::ResetCommands();
    // HandleEvent rewrites the event in place: a key the line knows has become a command event,
    // and any other key is still a key event.
    return e.what == evCommand ? e.message.command : 0;
}
}

TEST(StatusDefinitions, EachContextGetsItsKeysFromTheFirstMatchingDefinition) {
    const std::vector<std::string> mapKeys = {
        "~F1~ Help", "~F3~ Close", "~F9~ Coords on/off", "~+~/~-~ Zoom", "~↑↓←→~ Pan", "~Home~ All", ""};
    struct Case {
        uint16_t ctx;
        std::vector<std::string> texts;
    };
    // A menu entry's context can be its command number, as with cmCommSettings, which falls in the
    // range from 0x0500 to 0x1FFF. Neighbouring ranges differ by a single step: 0x234F still has
    // the Map window's keys, 0x2350 has none.
    const Case cases[] = {
        {hcDesktop, {"", "", "~F10~ Menu", "~F9~ Coords on/off", ""}},
        {cmCommSettings, {"", "~Alt-X~ Exit program"}},
        {hcFileMenu, {"", "~Alt-X~ Exit program"}},
        {hcFileDialog, {"~F1~ Help", "~F3~ Close window"}},
        {hcCommDialog, {"~F1~ Help", "~F3~ Close window"}},
        {hcListSelect, {"", "~F3~ Close"}},
        {hcCalibratePrompt, {"~F1~ Help", "~Esc~ Cancel"}},
        {hcPointsRun, {"~F1~ Help", "~F3~ Done"}},
        {hcAboutBox, {"", "Hit any key to continue..."}},
        {hcViewer, {"", "~F3~ Close", "~F5~ Zoom", "~F6~ Next", "~^F5~ Resize"}},
        {hcHelpWindow, {"", "~Esc~ Close", "~^F5~ Move"}},
        {hcDragging, {"Hold down mouse button or arrow keys to drag window..."}},
        {hcNoContext, {"", ""}},
        {0x4230, {""}},
        {0x4280, {""}},
        {0x4300, {}},
        // The ends of each range, and just past them.
        {0x0500, {"", "~Alt-X~ Exit program"}},
        {0x1FFF, {"", "~Alt-X~ Exit program"}},
        {0x040E, {"", "~F3~ Close"}},
        {0x040F, {}},
        {0x03FE, {}},
        {0x0002, {}},
        {0x20FF, {"~F1~ Help", "~F3~ Close window"}},
        {0x21FF, {"~F1~ Help", "~Esc~ Cancel"}},
        {0x2300, {}},
        {0x231F, {"", "Hit any key to continue..."}},
        {0x232F, {"", "~F3~ Close", "~F5~ Zoom", "~F6~ Next", "~^F5~ Resize"}},
        {0x233F, {"", "~Esc~ Close", "~^F5~ Move"}},
        {hcMapWindow, mapKeys},
        {0x234F, mapKeys},
        {0x2350, {}},
        {0x30FF, {}},
        {0x400E, {"~F1~ Help", "~F3~ Close window"}},
        {0x400F, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownTexts(c.ctx), c.texts) << std::hex << c.ctx;
}

// Covers the items listed as "" above, such as F1 on the desktop. One key may also mean different
// things: Esc is cmCancel in the help window but cmClose at the calibration prompt. The data
// dialogs use their run's context plus 0x2000.
TEST(StatusDefinitions, InvisibleKeysStillGiveTheirCommands) {
    EXPECT_EQ(CommandOfKey(hcDesktop, kbF1), cmHelp);
    EXPECT_EQ(CommandOfKey(hcDesktop, kbF3), cmClose);
    EXPECT_EQ(CommandOfKey(hcDesktop, kbAltX), cmQuit);
    EXPECT_EQ(CommandOfKey(hcDesktop, kbF9), cmCoordsToggle);
    EXPECT_EQ(CommandOfKey(hcCommDialog, kbF9), 0) << "F9 reaches the dialog itself";
    EXPECT_EQ(CommandOfKey(hcHelpWindow, kbEsc), cmCancel);
    EXPECT_EQ(CommandOfKey(hcCalibratePrompt, kbEsc), cmClose);
    EXPECT_EQ(CommandOfKey(hcWellsRun + 0x2000, kbF1), cmHelp) << "a well's data dialog";
    EXPECT_EQ(CommandOfKey(hcPositionRun + 0x2000, kbF1), cmHelp) << "an outcrop's data dialog";
    EXPECT_EQ(CommandOfKey(hcMapWindow, kbF10), cmMenu) << "the Map window";
    EXPECT_EQ(CommandOfKey(hcMapWindow, kbF9), cmCoordsToggle);
    EXPECT_EQ(CommandOfKey(hcMapWindow, kbF3), cmClose);
}

TEST(Hints, FollowTheHelpContext) {
    struct Case {
        uint16_t ctx;
        std::string hint;
    };
    // An empty hint means that the context has none. Several contexts can share one: 0x2011 and
    // 0x201F give the same file prompt, while hcFileDialog has wording of its own.
    const Case cases[] = {
        {cmAbout, "About Vornel."},
        {cmViewFile, "View a file on screen."},
        {cmConvertHpgl, "Convert a file of digitized lines to HPGL."},
        {hcTileItem, "Tile multiple file viewer windows onto desktop."},
        {hcLogMenu, "Log digitizing options..."},
        {hcViewer, "          Vornel File Viewer"},
        {hcHelpWindow, "                  Vornel Help Screen"},
        {hcFileDialog, "Enter filename or select from list..."},
        {0x2011, "Enter file name or select one from the list..."},
        {0x201F, "Enter file name or select one from the list..."},
        {hcListSelect, "Select an entry from the list..."},
        {0x040E, "Select an entry from the list..."},
        {hcMessageBox, "Hit <Enter> to select highlighted button"},
        {hcCommDialog, ""},
        {hcPortDeviceDialog, "Choose the serial device the tablet is connected to."},
        {hcInputDeviceDialog, "Choose the USB tablet's input device."},
        {0x3101, ""},
        {hcHpglDialog, ""},
        {hcExit, ""},
        {0x3100, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HintText(c.ctx), c.hint) << std::hex << c.ctx;
    // The desktop's hint contains the program's name, so one is derived first and cleared at the
    // end, as no fixture does it here. rfind with position 0 can match only at the very start,
    // which makes this a test of the beginning.
    DeriveProgramNames("/opt/tools/digi");
    EXPECT_EQ(HintText(hcDesktop).rfind("        DIGI 2.06", 0), 0u) << "eight blanks, then the name";
    ResetStartupState();
}
