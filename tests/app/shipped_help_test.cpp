#include <fstream>
#include <memory>
#include <set>
#include <string>
#include "app/menus.h"
#include "files/help_topics.h"
#include "files/help_window.h"
#include "hpgl/hpgl_dialog.h"
#include "support/support.h"
#include "toolkit/text.h"
#include "ui/commands.h"

namespace {
// The help file that is installed beside the program.
const std::string helpFile = std::string(VORNEL_SOURCE_DIR) + "/data/VORNEL.HLP";

// The lines the help window shows for a help request with context ctx, and
// how wide its text area is.
struct THelpShown {
    std::vector<std::string> lines;
    int width = 0;
};

THelpShown HelpFor(uint16_t ctx) {
    THelpWindow window(helpFile, TopicContext(ctx));
    THelpShown shown;
    shown.width = window.viewer->size.x;
    for (int i = 0; i < window.viewer->FileLines->Count(); ++i) {
        const auto& line = window.viewer->FileLines->At(i);
        shown.lines.push_back(line ? *line : std::string());
    }
    return shown;
}

bool NotAvailable(const THelpShown& shown) {
    for (const std::string& l : shown.lines)
        if (l.find("Help not available in this context.") != std::string::npos) return true;
    return false;
}

void MenuContexts(const TMenu& menu, std::set<uint16_t>& out) {
    for (const TMenuItem& item : menu.items) {
        if (item.IsSeparator()) continue;
        out.insert(item.helpCtx);
        if (item.subMenu) MenuContexts(*item.subMenu, out);
    }
}

// Every context a help request can carry: the menus' titles and items, the
// windows, dialogs, prompts and controls that have one of their own, the
// history lists, and the empty desktop. (A request inside the help window
// itself does nothing.)
std::set<uint16_t> ProgramContexts() {
    std::set<uint16_t> all = {
        hcNoContext, hcHistoryList, hcFileDialog, hcMessageBox, hcCalibratePrompt, hcNorthPrompt, hcPointsRun,
        hcLinesRun, hcWellsRun, hcContoursRun, hcOutcropsRun, hcPositionRun, hcContourElevation, hcAboutBox, hcViewer,
        hcMapWindow, hcCommDialog, hcDataFormatDialog, hcCalibrateDialog, hcPrinterDialog, hcLoadSetupDialog,
        hcSaveSetupDialog, hcResetDialog, hcPrecisionDialog, hcNotConfiguredNote, hcOutcropDataDialog, hcHpglDialog,
        hcHpglPaperSize, hcHpglExtents, hcHpglDeleteClose, hcHpglRotate, hcHpglScale, hcHpglOutputFile, hcExportDialog,
        hcMapCrsDialog, hcCalibrationWindow, hcAddPointButton, hcRedoPointButton, hcDropPointButton, hcFitChoice,
        hcCalibrationOk, hcReusePointsDialog, hcPointCoordinatesDialog,
        // The data entry of the wells, contours and outcrop-positioning runs.
        uint16_t(hcWellsRun + 0x2000), uint16_t(hcContoursRun + 0x2000), uint16_t(hcPositionRun + 0x2000)};
    MenuContexts(*DigitizerMenu(), all);
    return all;
}

class ShippedHelpTest : public HeadlessTest {};
}

TEST_F(ShippedHelpTest, EveryContextOfTheProgramFindsATopic) {
    std::set<uint16_t> contexts = ProgramContexts();
    ASSERT_GT(contexts.size(), 60u);
    for (uint16_t ctx : contexts) {
        THelpShown shown = HelpFor(ctx);
        EXPECT_FALSE(NotAvailable(shown))
            << "context 0x" << std::hex << ctx << " (topic " << std::dec << TopicContext(ctx) << ")";
    }
}

// The help window does not scroll sideways: a line wider than its text
// area loses its end.
TEST_F(ShippedHelpTest, EveryLineOfEveryTopicFitsTheHelpWindow) {
    std::ifstream in(helpFile, std::ios::binary);
    ASSERT_TRUE(in) << helpFile;
    std::set<uint16_t> topics;
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (header) topics.insert(HelpTopicNumber(line));
        header = !line.empty() && line[0] == '\x01';
    }
    ASSERT_GT(topics.size(), 40u);
    for (uint16_t topic : topics) {
        THelpShown shown = HelpFor(topic);
        ASSERT_FALSE(shown.lines.empty()) << topic;
        for (const std::string& l : shown.lines)
            EXPECT_LE(TextWidth(l), size_t(shown.width)) << "topic " << topic << ": " << l;
    }
}

// A topic ends at its Ctrl-A line: one that is missing lets the topic show
// the next topic's header and text as its own.
TEST_F(ShippedHelpTest, NoTopicRunsOnIntoTheNextOne) {
    std::ifstream in(helpFile, std::ios::binary);
    ASSERT_TRUE(in) << helpFile;
    int topics = 0;
    bool header = true;
    std::string topic;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (header) {
            topic = line;
            ++topics;
        } else {
            EXPECT_EQ(HelpTopicNumber(line), 0) << "the topic \"" << topic << "\" runs on into \"" << line << "\"";
        }
        header = !line.empty() && line[0] == '\x01';
    }
    EXPECT_GT(topics, 40);
}

TEST(TopicContext, ADialogShowsTheTopicOfItsCommand) {
    EXPECT_EQ(TopicContext(hcCommDialog), cmCommSettings);
    EXPECT_EQ(TopicContext(0x3101), 0x1101);
    EXPECT_EQ(TopicContext(0x3100), 0x3100) << "0x3100 itself is no dialog's";
    EXPECT_EQ(TopicContext(hcHistoryList), hcHistoryList);
    EXPECT_EQ(TopicContext(hcWellsRun + 0x2000), hcWellsRun);
}
