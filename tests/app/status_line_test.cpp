#include <gtest/gtest.h>
#include "app/startup.h"
#include "app/status_line.h"
#include "ui/commands.h"

namespace {
std::vector<std::string> ShownTexts(uint16_t ctx) {
    for (const TStatusDef& d : StatusDefinitions())
        if (ctx >= d.min && ctx <= d.max) {
            std::vector<std::string> texts;
            for (const TStatusItem& i : d.items) texts.push_back(i.text);
            return texts;
        }
    return {};
}

uint16_t CommandOfKey(uint16_t ctx, uint16_t key) {
    for (const TStatusDef& d : StatusDefinitions())
        if (ctx >= d.min && ctx <= d.max) {
            for (const TStatusItem& i : d.items)
                if (i.keyCode == key) return i.command;
            return 0;
        }
    return 0;
}
}

TEST(StatusDefinitions, EachContextGetsItsKeysFromTheFirstMatchingDefinition) {
    struct Case { uint16_t ctx; std::vector<std::string> texts; };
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
        {0x4230, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownTexts(c.ctx), c.texts) << std::hex << c.ctx;
}

TEST(StatusDefinitions, InvisibleKeysStillGiveTheirCommands) {
    EXPECT_EQ(CommandOfKey(hcDesktop, kbF1), cmHelp);
    EXPECT_EQ(CommandOfKey(hcDesktop, kbF3), cmClose);
    EXPECT_EQ(CommandOfKey(hcDesktop, kbAltX), cmQuit);
    EXPECT_EQ(CommandOfKey(hcDesktop, kbF9), cmCoordsToggle);
    EXPECT_EQ(CommandOfKey(hcCommDialog, kbF9), 0) << "F9 reaches the dialog itself";
    EXPECT_EQ(CommandOfKey(hcHelpWindow, kbEsc), cmCancel);
    EXPECT_EQ(CommandOfKey(hcCalibratePrompt, kbEsc), cmClose);
}

TEST(Hints, FollowTheHelpContext) {
    struct Case { uint16_t ctx; std::string hint; };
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
        {0x3101, ""},
        {hcHpglDialog, ""},
        {hcExit, ""},
        {0x3100, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HintText(c.ctx), c.hint) << std::hex << c.ctx;
    DeriveProgramNames("/opt/tools/digi");
    EXPECT_EQ(HintText(hcDesktop).rfind("        DIGI 2.06", 0), 0u) << "eight blanks, then the name";
    ResetStartupState();
}
