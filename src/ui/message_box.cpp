#include "ui/message_box.h"
#include "host/utf8.h"
#include "toolkit/button.h"
#include "toolkit/desktop.h"
#include "toolkit/program.h"
#include "toolkit/statictext.h"
#include "toolkit/text.h"

TNoteLines NoteLines;

namespace {
int Cells(const std::string& s) { return int(TextWidth(s)); }
}

uint16_t ExecOnDesktop(TView* view) {
    TGroup* desk = TProgram::deskTop;
    return desk ? desk->ExecView(view) : cmCancel;
}

void CentreOnDesktop(TView* view) {
    TGroup* desk = TProgram::deskTop;
    if (!desk) {
        view->options |= ofCentered;
        return;
    }
    desk->Centre(view, ofCentered);
    view->options &= ~ofCentered;
}

void HandleAcceptKey(TView& dialog, TEvent& event) {
    if (event.what == evKeyDown && event.keyDown.keyCode == kbF9)
        Message(dialog.owner, evBroadcast, cmDefault, nullptr);
}

TMessageDialog::TMessageDialog(const TRect& bounds, const std::string& title, uint16_t buttonCommand,
                               bool alertColors)
    : TDialog(bounds, CutUtf8(title, maxMessageLength)), ButtonCommand(buttonCommand), AlertColors(alertColors) {}

const TPalette& TMessageDialog::GetPalette() const {
    static const TPalette alert = DialogPaletteWith({{2, 64}, {3, 65}, {6, 66}, {15, 67}});
    return AlertColors ? alert : DialogPalette();
}

void TMessageDialog::HandleEvent(TEvent& event) {
    HandleAcceptKey(*this, event);
    TDialog::HandleEvent(event);
}

void TMessageDialog::SetText(const std::string& text) {
    std::string s = CutUtf8(text, maxMessageLength);
    Lock();
    if (TextView) {
        Destroy(TextView);
        TextView = nullptr;
    }
    int len = Cells(s);
    TextView = new TStaticText(TRect(Mid() - len / 2, 2, Mid() + len / 2 + 1, 3), s);
    Insert(TextView);
    Unlock();
}

bool TMessageDialog::ExecuteButtons() {
    int h = size.y;
    if (ButtonCommand == cmOK) {
        Insert(new TButton(TRect(Mid() - 5, h - 3, Mid() + 5, h - 1), "~O~K", cmOK, bfNormal));
        return ExecOnDesktop(this) == cmOK;
    }
    if (ButtonCommand == cmYes) {
        int x0 = Mid() - 10;
        Insert(new TButton(TRect(x0, h - 3, x0 + 9, h - 1), "~Y~es", cmYes, bfDefault));
        Insert(new TButton(TRect(x0 + 10, h - 3, x0 + 18, h - 1), "~N~o", cmNo, bfNormal));
        SelectNext(false);
        return ExecOnDesktop(this) == cmYes;
    }
    return ExecOnDesktop(this) == cmCancel;
}

void TMessageLinesDialog::SetLines(const TNoteLines& lines, uint8_t count) {
    Lock();
    for (int i = 1; i <= count && i <= int(lines.size()); ++i) {
        std::string line = CutUtf8(lines[i - 1], maxMessageLength);
        Insert(new TStaticText(TRect(3, i + 1, Cells(line) + 3, i + 2), line));
    }
    Unlock();
}

namespace {
bool OneLineBox(const std::string& title, const std::string& text, uint16_t buttonCommand, uint16_t helpCtx,
                bool alert) {
    std::string t = CutUtf8(text, maxMessageLength);
    int w = std::max(40, Cells(t) + 6);
    TMessageDialog box(TRect(0, 0, w, 7), title, buttonCommand, alert);
    box.helpCtx = helpCtx;
    box.options |= ofCentered;
    box.SetText(t);
    return box.ExecuteButtons();
}
}

bool AlertBox(const std::string& title, const std::string& text, uint16_t buttonCommand, uint16_t helpCtx) {
    return OneLineBox(title, text, buttonCommand, helpCtx, true);
}

bool NoticeBox(const std::string& title, const std::string& text, uint16_t buttonCommand, uint16_t helpCtx) {
    return OneLineBox(title, text, buttonCommand, helpCtx, false);
}

bool MessageLinesBox(const std::string& title, const TNoteLines& lines, uint8_t count, uint16_t buttonCommand,
                     uint16_t helpCtx) {
    count = std::min<uint8_t>(count, uint8_t(lines.size()));
    int maxLen = 40;
    for (int i = 0; i < count; ++i) maxLen = std::max(maxLen, Cells(CutUtf8(lines[i], maxMessageLength)));
    TMessageLinesDialog box(TRect(0, 0, maxLen + 6, count + 6), title, buttonCommand, false);
    box.helpCtx = helpCtx;
    box.options |= ofCentered;
    box.SetLines(lines, count);
    return box.ExecuteButtons();
}
