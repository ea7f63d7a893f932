/*
 * Builds a window of instruction lines: NoteWindow measures them, sizes the window to the longest
 * and inserts one view that paints them. Measuring and view cut lines at the same length, so the
 * width fits what is drawn.
 */
#include "ui/note_window.h"
#include "host/utf8.h"
#include "toolkit/text.h"

TNoteView::TNoteView(const TRect& bounds, uint8_t count, const TNoteLines& lines)
    : TView(bounds), LineCount(count), Lines(lines) {
    for (std::string& l : Lines) l = CutUtf8(l, maxMessageLength);
}

void TNoteView::Draw() {
    uint8_t color = uint8_t(GetColor(1));
    TDrawBuffer b(size.x > 0 ? size.x : 1);
    for (int y = 0; y < size.y; ++y) {
        b.MoveChar(0, U' ', color, size.x);
        if (y >= 1 && y <= LineCount) b.MoveStr(0, Lines[size_t(y - 1)], color, size.x);
        WriteLine(0, y, size.x, 1, b);
    }
}

// A note is as large as its lines: a change of the desktop's size moves it
// but never makes it smaller or larger.
TNoteWindow::TNoteWindow(const TRect& bounds) : TWindow(bounds, "", 0) { growMode = 0; }

TOwnedView<TNoteWindow> NoteWindow(uint8_t count, const TNoteLines& lines) {
    count = std::clamp<uint8_t>(count, 1, 12);
    int maxLen = 10;
    for (size_t i = 0; i < count; ++i) maxLen = std::max(maxLen, int(TextWidth(CutUtf8(lines[i], maxMessageLength))));
    // With 3 lines, the longest 30 cells, the window is 32 by 7 and the view inside it 30 by 5,
    // which leaves a blank row above and below the text.
    auto w = MakeOwnedView<TNoteWindow>(TRect(0, 0, maxLen + 2, count + 4));
    w->options &= ~ofSelectable;
    CentreOnDesktop(w.get());
    w->flags = 0;
    TRect r = w->GetExtent();
    r.Grow(-1, -1);
    w->Insert(new TNoteView(r, count, lines));
    return w;
}
