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
            TEvent e;
            e.what = evCommand;
            e.message.command = cmCancel;
            PutEvent(e);
            ClearEvent(event);
        } else if (event.keyDown.keyCode == kbEnter) {
            ClearEvent(event);
            Message(this, evBroadcast, cmDefault, nullptr);
        }
    } else if (event.what == evCommand) {
        switch (event.message.command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
            if (state & sfModal) {
                EndModal(event.message.command);
                ClearEvent(event);
            }
            break;
        default:
            break;
        }
    }
}

bool TDialog::Valid(uint16_t command) { return command == cmCancel || TWindow::Valid(command); }
