/*
 * Puts up a box with one line of text and, when CloseTick is set, ends it. TimedNotice sets the
 * deadline and runs the box modally; HandleEvent then turns a key, a mouse press or the passed
 * deadline into a cancel command for the base dialog.
 */
#include "ui/prompt_window.h"
#include "host/host.h"
#include "host/wake_times.h"
#include "host/utf8.h"
#include "toolkit/text.h"

TPromptWindow::TPromptWindow(const TRect& bounds, const std::string& title) : TMessageDialog(bounds, title, 0, false) {}

const TPalette& TPromptWindow::GetPalette() const {
    static const TPalette p = DialogPaletteWith({{1, 41}, {2, 43}, {6, 41}});
    return p;
}

void TPromptWindow::HandleEvent(TEvent& event) {
    // The signed difference stays right when the counter wraps: at tick 0xFFFFFFF0 a deadline of 5
    // gives -21, not yet due.
    bool due = CloseTick != 0 && int32_t(Host().ticks->Ticks() - CloseTick) >= 0;
    if (CloseTick != 0 && !due) WakeAtTick(CloseTick);
    if (CloseTick != 0 && (event.what == evKeyDown || event.what == evMouseDown || due)) {
        event = TEvent{};
        event.what = evCommand;
        event.message.command = cmCancel;
    }
    TMessageDialog::HandleEvent(event);
}

TOwnedView<TPromptWindow> PromptWindow(const std::string& title, const std::string& text) {
    std::string t = CutUtf8(text, maxMessageLength);
    int w = std::max(40, int(TextWidth(t)) + 6);
    auto p = MakeOwnedView<TPromptWindow>(TRect(0, 0, w, 5), title);
    p->options &= ~ofSelectable;
    p->options |= ofCentered;
    p->CloseTick = 0;
    p->flags = 0;
    p->SetText(t);
    return p;
}

void TimedNotice(const std::string& text, uint16_t ticks) {
    TOwnedView<TPromptWindow> p = PromptWindow("", text);
    p->helpCtx = 0;
    p->CloseTick = Host().ticks->Ticks() + ticks;
    // 0 stands for no deadline, so a sum that wraps to 0 moves one tick on.
    if (p->CloseTick == 0) p->CloseTick = 1;
    ExecOnDesktop(p.get());
}
