/*
 * Puts one help topic on screen in a modal dialog. ShowHelp checks that the help file opens, then
 * builds the dialog and runs it. The dialog creates its viewer, which loads the topic during its
 * own construction, so the line count is known when the dialog sets its height. HelpShowing is
 * held for the whole run, so a request made meanwhile returns at once.
 */
#include "files/help_window.h"
#include "files/help_topics.h"
#include "host/host.h"
#include "toolkit/owned_view.h"
#include "toolkit/program.h"
#include "toolkit/scrollbar.h"
#include "toolkit/text.h"
#include "ui/app_services.h"
#include "ui/commands.h"
#include "ui/message_box.h"

bool HelpShowing = false;

namespace {
constexpr int helpWidth = 70, helpMaxHeight = 18;
const char* const notAvailable = "                 Help not available in this context.";
}

THelpViewer::THelpViewer(const TRect& bounds, TScrollBar* h, TScrollBar* v, const std::string& fileName, uint16_t ctx)
    : TFileViewer(bounds, h, v), HelpCtxOf(ctx) {
    // The base constructor used here reads nothing, so the topic is loaded now, after HelpCtxOf is
    // set, because that value selects it. A virtual call in a constructor runs this class's own
    // version.
    ReadFile(fileName);
}

void THelpViewer::ReadFile(const std::string& name) {
    FileName = std::make_unique<std::string>(name);
    FileLines = std::make_unique<TLineCollection>(25, 4);
    TTextReader reader(name);
    std::vector<std::string> topic;
    if (reader.IsOpen())
        topic = ReadHelpTopic([&](std::string& line) { return reader.ReadLine(line); }, HelpCtxOf,
                              [] { return Host().memory->LowMemory(); });
    maxWidth = 0;
    for (const std::string& line : topic) {
        if (!FileLines->Insert(NewStr(line))) break;
        maxWidth = std::max(maxWidth, int(TextWidth(line)));
    }
    // Zero width means no stored line takes up a cell, as when the file did not open or no topic
    // covers the context. The notice then goes in below a blank row.
    if (maxWidth == 0) {
        FileLines->Insert(nullptr);
        FileLines->Insert(NewStr(notAvailable));
        maxWidth = int(TextWidth(notAvailable));
    }
    SetLimit(maxWidth, FileLines->Count());
}

THelpWindow::THelpWindow(const std::string& fileName, uint16_t ctx)
    : TDialog(TRect(0, 0, helpWidth, helpMaxHeight), "Help") {
    options |= ofCentered;
    TRect r = GetExtent();
    r.Grow(-1, -1);
    viewer = new THelpViewer(r, nullptr, StandardScrollBar(sbVertical | sbHandleKeyboard), fileName, ctx);
    Insert(viewer);
    // Two rows go to the frame: 5 lines give a height of 7, while 30 lines are held to 18.
    int height = std::min(viewer->FileLines->Count() + 2, helpMaxHeight);
    GrowTo(helpWidth, height);
}

const TPalette& THelpWindow::GetPalette() const {
    static const TPalette p = DialogPaletteWith({{2, 68}, {3, 69}, {6, 70}, {15, 71}});
    return p;
}

// The window is as tall as its topic, also below the smallest window the
// user may make: a frame around a single line at least.
void THelpWindow::SizeLimits(TPoint& min, TPoint& max) {
    TDialog::SizeLimits(min, max);
    min.y = std::min(min.y, 3);
}

void THelpWindow::HandleEvent(TEvent& event) {
    // Noted first, because the base handler may change the event.
    bool mousePress = event.what == evMouseDown;
    TDialog::HandleEvent(event);
    // A click that closed the window: its release must not reach the view
    // under it.
    if (mousePress && endState != 0 && TProgram::application && TProgram::application->MouseButtonsHeld()) {
        TEvent e;
        while (MouseEvent(e, evMouseMove)) {}
    }
}

void ShowHelp(uint16_t ctx, const std::string& helpFileName) {
    if (HelpShowing) return;
    HelpShowing = true;
    if (!CanOpenTextFile(helpFileName)) {
        AlertBox("ERROR!", "Cannot open file " + helpFileName, cmOK, hcMessageBox);
    } else {
        auto w = MakeOwnedView<THelpWindow>(helpFileName, ctx);
        w->helpCtx = hcHelpWindow;
        // Asked once the window is built, so the memory it took is counted.
        if (Host().memory->LowMemory()) {
            if (AppServices()) AppServices()->OutOfMemory();
        } else if (TProgram::application) {
            TProgram::application->ExecView(w.get());
        }
    }
    HelpShowing = false;
}
