#include "ui/message_box.h"
#include <climits>
#include <vector>
#include "host/utf8.h"
#include "toolkit/button.h"
#include "toolkit/desktop.h"
#include "toolkit/program.h"
#include "toolkit/statictext.h"
#include "toolkit/text.h"

TNoteLines NoteLines;

namespace {
int Cells(const std::string& s) { return int(TextWidth(s)); }

// Boxes are centred on the desktop and never wider or taller than it.
TPoint DesktopSize() {
    TGroup* desk = TProgram::deskTop;
    return desk ? desk->size : TPoint{INT_MAX / 2, INT_MAX / 2};
}

std::string Joined(const std::vector<std::string>& rows) {
    std::string s;
    for (const std::string& r : rows) s += (s.empty() ? "" : "\n") + r;
    return s;
}

// The rows a text fills at the given width, wrapped at blanks and after
// '/'. When there are more than maxRows, the last row kept shows "…" and
// the text's end, where a path has its file name.
std::vector<std::string> TextRows(const std::string& text, int width, int maxRows) {
    std::vector<TTextLine> lines = WrapText(CellText(text), std::max(width, 1), INT_MAX);
    std::vector<std::string> rows;
    rows.reserve(lines.size());
    for (const TTextLine& l : lines) rows.push_back(EncodeUtf8(l.text));
    if (maxRows < 1) return {};
    if (int(rows.size()) <= maxRows) return rows;
    std::string rest;
    for (size_t i = size_t(maxRows - 1); i < rows.size(); ++i)
        rest += (rest.empty() || rest.back() == '/' ? "" : " ") + rows[i];
    rows.resize(size_t(maxRows - 1));
    rows.push_back(KeepTail(rest, size_t(std::max(width, 1))));
    return rows;
}

// A text's rows in a box of the given width: one for a text that fits.
int RowCount(const std::string& text, int boxWidth) { return int(TextRows(text, boxWidth - 6, INT_MAX).size()); }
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

// The request goes to the dialog's own controls, not to its owner: a
// broadcast to the desktop reaches the views behind first, so a dialog still
// standing there would press its own default button and decide the box in
// front (Yes turned into No, Cancel into Ok).
void HandleAcceptKey(TView& dialog, TEvent& event) {
    if (event.what == evKeyDown && event.keyDown.keyCode == kbF9) Message(&dialog, evBroadcast, cmDefault, nullptr);
}

TMessageDialog::TMessageDialog(const TRect& bounds, const std::string& title, uint16_t buttonCommand, bool alertColors)
    : TDialog(bounds, CutUtf8(title, maxMessageLength)), ButtonCommand(buttonCommand), AlertColors(alertColors) {}

const TPalette& TMessageDialog::GetPalette() const {
    static const TPalette alert = DialogPaletteWith({{2, 64}, {3, 65}, {6, 66}, {15, 67}});
    return AlertColors ? alert : DialogPalette();
}

void TMessageDialog::HandleEvent(TEvent& event) {
    HandleAcceptKey(*this, event);
    TDialog::HandleEvent(event);
}

// A text that fits stands centred on row 2; a longer one is wrapped over
// the rows below it, from column 3, as far as the box reaches.
void TMessageDialog::SetText(const std::string& text) {
    Lock();
    if (TextView) {
        Destroy(TextView);
        TextView = nullptr;
    }
    int width = size.x - 6;
    int len = Cells(text);
    if (len <= width) {
        TextView = new TStaticText(TRect(Mid() - len / 2, 2, Mid() + len / 2 + 1, 3), text);
    } else {
        std::vector<std::string> rows = TextRows(text, width, size.y - 6);
        TextView = new TStaticText(TRect(3, 2, size.x - 3, 2 + int(rows.size())), Joined(rows));
    }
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

// The lines stand left-aligned from column 3, one row each; a line wider
// than the box goes on over the next rows.
void TMessageLinesDialog::SetLines(const TNoteLines& lines, uint8_t count) {
    Lock();
    int width = size.x - 6, y = 2, lastRow = size.y - 5;
    for (int i = 1; i <= count && i <= int(lines.size()) && y <= lastRow; ++i) {
        const std::string& line = lines[size_t(i - 1)];
        if (Cells(line) <= width) {
            Insert(new TStaticText(TRect(3, y, Cells(line) + 3, y + 1), line));
            ++y;
        } else {
            std::vector<std::string> rows = TextRows(line, width, lastRow - y + 1);
            Insert(new TStaticText(TRect(3, y, size.x - 3, y + int(rows.size())), Joined(rows)));
            y += int(rows.size());
        }
    }
    Unlock();
}

namespace {
// The box's width for its widest text, and its height for the rows all its
// texts take, both at most the desktop's.
TRect BoxBounds(const std::vector<std::string>& texts, int minWidth, int fixedRows) {
    TPoint desk = DesktopSize();
    int w = minWidth;
    for (const std::string& t : texts) w = std::max(w, Cells(t) + 6);
    w = std::min(w, std::max(desk.x, 7));
    // Each text takes at least its row, also an empty one.
    int rows = 0;
    for (const std::string& t : texts) rows += std::max(RowCount(t, w), 1);
    int h = std::min(rows + fixedRows, std::max(desk.y, 1 + fixedRows));
    return TRect(0, 0, w, h);
}

bool OneLineBox(const std::string& title, const std::string& text, uint16_t buttonCommand, uint16_t helpCtx,
                bool alert) {
    TMessageDialog box(BoxBounds({text}, 40, 6), title, buttonCommand, alert);
    box.helpCtx = helpCtx;
    box.options |= ofCentered;
    box.SetText(text);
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
    std::vector<std::string> texts(lines.begin(), lines.begin() + count);
    TMessageLinesDialog box(BoxBounds(texts, 46, 6), title, buttonCommand, false);
    box.helpCtx = helpCtx;
    box.options |= ofCentered;
    box.SetLines(lines, count);
    return box.ExecuteButtons();
}
