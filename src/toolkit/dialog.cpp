/*
 * Turns Esc into a cancel command and Enter into a default broadcast, and ends a modal run on an
 * answer command. TWindow handles each event first, so what it clears is not acted on here.
 */
#include "toolkit/dialog.h"

TDialog::TDialog(const TRect& bounds, const std::string& aTitle) : TWindow(bounds, aTitle, wnNoNumber) {
    growMode = 0;
    flags = wfMove | wfClose;
    palette = wpGrayWindow;
}

const TPalette& TDialog::GetPalette() const { return DialogPalette(); }

void TDialog::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);
    if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbEsc) {
            // Esc only queues cmCancel; the run ends when that command comes back through
            // HandleEvent.
            TEvent e;
            e.what = evCommand;
            e.message.command = cmCancel;
            PutEvent(e);
            ClearEvent(event);
        } else if (event.keyDown.keyCode == kbEnter) {
            ClearEvent(event);
            Message(this, evBroadcast, cmDefault, nullptr);
        }
    } else {
        EndModalOn(event, {cmOK, cmCancel, cmYes, cmNo});
    }
}

void TDialog::EndModalOn(TEvent& event, std::initializer_list<uint16_t> commands) {
    if (event.what != evCommand || !(state & sfModal)) return;
    for (uint16_t c : commands)
        if (event.message.command == c) {
            EndModal(c);
            ClearEvent(event);
            return;
        }
}

// Cancel skips TWindow's check, so a refusal there cannot block it.
bool TDialog::Valid(uint16_t command) { return command == cmCancel || TWindow::Valid(command); }
