/*
 * Edits one line of text that may be wider than its view. The text is held as code points, and
 * curPos, firstPos and the selection are indexes into it; Cells turns them into screen columns,
 * while the length limit counts encoded bytes. HandleEvent passes keys to HandleKey and clicks to
 * HandleMouse, which change these positions, and Draw shows the text from firstPos on. The first
 * and last columns are kept for the scroll arrows, so text starts in column 1.
 */
#include "toolkit/inputline.h"
#include <algorithm>
#include <cstring>
#include "host/utf8.h"
#include "toolkit/text.h"

namespace {
constexpr char32_t arrowLeft = U'◄', arrowRight = U'►';
constexpr uint8_t ctrlY = 0x19;

// Only a space separates words; punctuation belongs to the word it touches.
bool IsWordChar(char32_t c) { return c != U' '; }

// The character a key event types, or 0 for a key that types nothing.
char32_t TypedChar(const TEvent& e) {
    // Combinations with Alt or Ctrl type nothing, which leaves them free as commands.
    if (e.keyDown.shift & (kbAltShift | kbCtrlShift)) return 0;
    char32_t c = e.keyDown.unicode;
    if (c == 0) {
        uint8_t b = e.keyDown.CharCode();
        // Without a Unicode value the key's byte is used: below 0x80 as it is, above that through
        // code page 437, so 0x82 becomes é.
        c = b >= 0x80 ? Cp437ToUnicode(b) : b;
    }
    return c >= 0x20 && c != 0x7F ? c : 0;
}
}

TInputLine::TInputLine(const TRect& bounds, size_t aMaxLen) : TView(bounds), maxLen(aMaxLen) {
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
    SetCursor(1, 0);
}

const TPalette& TInputLine::GetPalette() const {
    static const TPalette p = MakePalette({19, 19, 20, 21});
    return p;
}

std::string TInputLine::Text() const { return EncodeKeepingBytes(text); }

bool TInputLine::Fits(const std::u32string& s) const { return EncodeKeepingBytes(s).size() <= maxLen; }

// Text beyond maxLen bytes is cut off. The new text ends up selected, so the next typed character
// replaces it.
void TInputLine::SetText(const std::string& utf8) {
    text = DecodeKeepingBytes(CutUtf8(utf8, maxLen));
    SelectAll(true);
}

std::string TInputLine::SelectedText() const {
    return EncodeKeepingBytes(std::u32string_view(text).substr(size_t(selStart), size_t(selEnd - selStart)));
}

size_t TInputLine::RecordLen() const { return std::min(maxLen, maxDataLen); }

size_t TInputLine::DataSize() { return RecordLen() + 1; }

// Writes a length byte, the text and zeros up to RecordLen() + 1 bytes, all of which rec must have
// room for. With a RecordLen of 5, "abc" gives 3, a, b, c, 0, 0.
void TInputLine::GetData(uint8_t* rec) {
    std::string s = CutUtf8(Text(), RecordLen());
    std::memset(rec, 0, RecordLen() + 1);
    rec[0] = uint8_t(s.size());
    std::copy(s.begin(), s.end(), rec + 1);
}

void TInputLine::SetData(const uint8_t* rec) {
    // The stored length is not taken at its word: 12 in a record with room for 10 reads only 10
    // bytes.
    size_t n = std::min<size_t>(rec[0], RecordLen());
    std::string s(reinterpret_cast<const char*>(rec + 1), n);
    // A length past the record's room tells that the text was cut there.
    SetText(rec[0] > n ? DropSplitCharacter(s) : s);
}

// Cancelling and cmValid pass without asking the validator. On a refusal the line selects itself,
// which brings the user back to the text to be corrected.
bool TInputLine::Valid(uint16_t command) {
    if (!validator || command == cmValid || command == cmCancel) return true;
    if (validator(Text())) return true;
    Select();
    return false;
}

std::u32string TInputLine::ShownCells(int from, int to) const {
    // from is clamped first because it is the lower limit for to, so a reversed range gives an
    // empty string.
    from = std::clamp(from, 0, Length());
    to = std::clamp(to, from, Length());
    std::u32string shown = text.substr(size_t(from), size_t(to - from));
    for (char32_t& c : shown) c = ShownGlyph(c);
    return CellText(shown);
}

bool TInputLine::CanScroll(int delta) const {
    if (delta < 0) return firstPos > 0;
    // The 2 stands for the arrow columns: in a view 12 wide, 10 cells of text fit and 11 can
    // scroll.
    if (delta > 0) return Cells(firstPos, Length()) + 2 > size.x;
    return false;
}

void TInputLine::Draw() {
    bool focused = state & sfFocused;
    uint8_t color = uint8_t(GetColor(focused ? 2 : 1));
    TDrawBuffer b(std::max(size.x, 1));
    b.MoveChar(0, U' ', color, size.x);
    int visible = std::max(size.x - 2, 0);
    std::u32string shown = ShownCells(firstPos, Length());
    for (size_t i = 0; i < shown.size() && int(i) < visible; ++i)
        b[1 + i].ch = IsWideCell(shown[i]) && int(i) + 1 >= visible ? U' ' : shown[i];
    uint8_t arrows = uint8_t(GetColor(4));
    if (CanScroll(1)) b.MoveChar(size_t(size.x - 1), arrowRight, arrows, 1);
    if (focused) {
        if (CanScroll(-1)) b.MoveChar(0, arrowLeft, arrows, 1);
        // The part of the selection left of firstPos is dropped: with single-cell characters,
        // firstPos 3 and a selection from 1 to 5, l is 0 and r is 2.
        int l = Cells(firstPos, std::max(selStart, firstPos));
        int r = std::min(Cells(firstPos, selEnd), visible);
        if (l < r) b.MoveChar(size_t(l) + 1, 0, uint8_t(GetColor(3)), size_t(r - l));
    }
    WriteLine(0, 0, size.x, size.y, b);
    SetCursor(Cells(firstPos, curPos) + 1, 0);
}

// Also returns the cursor and the view to the start of the text, whether the selection is set or
// cleared.
void TInputLine::SelectAll(bool enable) {
    curPos = 0;
    firstPos = 0;
    selStart = 0;
    selEnd = enable ? Length() : 0;
    SetCursor(1, 0);
    DrawView();
}

void TInputLine::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // The selection follows the line's own selected state, and also the active state while the
    // line is selected.
    if (aState == sfSelected || (aState == sfActive && (state & sfSelected))) SelectAll(enable);
    else if (aState == sfFocused) DrawView();
}

void TInputLine::AdjustSelectBlock(int anchor) {
    selStart = std::min(curPos, anchor);
    selEnd = std::max(curPos, anchor);
}

void TInputLine::DeleteSelect() {
    if (selStart >= selEnd) return;
    text.erase(size_t(selStart), size_t(selEnd - selStart));
    curPos = selStart;
    selEnd = selStart;
}

// The typed character replaces the selection, or the character under the
// cursor in overwrite mode; it is refused whole when the text would pass
// the maximum length in bytes.
void TInputLine::InsertChar(char32_t c) {
    // The edit is made on a copy, so a character that does not fit leaves the text untouched.
    // Typing x over the selected "bc" in "abcd" gives "axd" with the cursor at 2.
    std::u32string candidate = text;
    int at = curPos;
    if (selStart < selEnd) {
        candidate.erase(size_t(selStart), size_t(selEnd - selStart));
        at = selStart;
    } else if ((state & sfCursorIns) && at < Length()) {
        candidate.erase(size_t(at), 1);
    }
    candidate.insert(candidate.begin() + at, c);
    if (!Fits(candidate)) return;
    text = std::move(candidate);
    curPos = at + 1;
}

// Scrolls just far enough: in a view 12 wide, a cursor behind 15 single-cell characters moves
// firstPos from 0 to 5 and stands in column 11.
void TInputLine::KeepCursorVisible() {
    if (firstPos > curPos) firstPos = curPos;
    while (firstPos < curPos && Cells(firstPos, curPos) > size.x - 2) ++firstPos;
    firstPos = std::max(firstPos, 0);
    SetCursor(Cells(firstPos, curPos) + 1, 0);
}

// Returns false for a key the line does not use, which then goes on to the
// dialog (Tab, Enter, Esc, Alt keys, function keys).
bool TInputLine::HandleKey(TEvent& event) {
    uint16_t key = CtrlToArrow(event.keyDown.keyCode);
    bool shift = event.keyDown.shift & kbShift;
    bool pad =
        key == kbLeft || key == kbRight || key == kbHome || key == kbEnd || key == kbCtrlLeft || key == kbCtrlRight;
    bool extend = pad && shift;
    // The anchor is the end of the selection away from the cursor. With 1 to 3 selected and the
    // cursor at 3 it is 1, so Shift+Left leaves 1 to 2 selected. Without a selection it is the
    // cursor's own position.
    int anchor = curPos == selEnd ? selStart : selEnd;
    switch (key) {
    case kbLeft:
        if (curPos > 0) --curPos;
        break;
    case kbRight:
        if (curPos < Length()) ++curPos;
        break;
    case kbHome:
        curPos = 0;
        break;
    case kbEnd:
        curPos = Length();
        break;
    // Spaces are skipped first, then the word: from the end of "one two " the cursor goes from 8
    // to 7 and then to 4.
    case kbCtrlLeft:
        while (curPos > 0 && !IsWordChar(text[size_t(curPos - 1)])) --curPos;
        while (curPos > 0 && IsWordChar(text[size_t(curPos - 1)])) --curPos;
        break;
    case kbCtrlRight:
        while (curPos < Length() && IsWordChar(text[size_t(curPos)])) ++curPos;
        while (curPos < Length() && !IsWordChar(text[size_t(curPos)])) ++curPos;
        break;
    case kbBack:
        if (selStart < selEnd) DeleteSelect();
        else if (curPos > 0) {
            text.erase(size_t(--curPos), 1);
            // The view scrolls back with the deletion, so text before the cursor stays in sight.
            if (firstPos > 0) --firstPos;
        }
        break;
    case kbDel:
        // With nothing selected, the character at the cursor becomes the selection, and
        // DeleteSelect handles both cases.
        if (selStart == selEnd && curPos < Length()) {
            selStart = curPos;
            selEnd = curPos + 1;
        }
        DeleteSelect();
        break;
    case kbIns:
        SetState(sfCursorIns, !(state & sfCursorIns));
        break;
    default:
        if (event.keyDown.CharCode() == ctrlY && !(event.keyDown.shift & kbAltShift)) {
            text.clear();
            curPos = 0;
        } else if (char32_t c = TypedChar(event)) {
            InsertChar(c);
        } else {
            return false;
        }
    }
    // Any key used without extending collapses the selection to the cursor, which also brings both
    // ends back inside the text after a deletion.
    if (extend) AdjustSelectBlock(anchor);
    else selStart = selEnd = curPos;
    return true;
}

// Tells which arrow column the pointer is on or beyond: -1 for the left, 1 for the right, 0 for
// the text between them.
int TInputLine::MouseDelta(const TEvent& event) const {
    TPoint m = MakeLocal(event.mouse.where);
    if (m.x <= 0) return -1;
    if (m.x >= size.x - 1) return 1;
    return 0;
}

int TInputLine::MousePos(const TEvent& event) const {
    // The character whose cells hold the pointer's column.
    int column = std::max(MakeLocal(event.mouse.where).x, 1) - 1;
    // If the first character is two cells wide, columns 0 and 1 both give position 0 and column 2
    // gives 1. A column past the text gives Length().
    int pos = firstPos;
    while (pos < Length() && Cells(firstPos, pos + 1) <= column) ++pos;
    return pos;
}

void TInputLine::HandleMouse(TEvent& event) {
    int delta = MouseDelta(event);
    if (CanScroll(delta)) {
        // Holding the button on an arrow scrolls once per tick.
        do {
            if (CanScroll(delta)) {
                firstPos += delta;
                DrawView();
            }
        } while (MouseEvent(event, evMouseAuto));
    } else if (event.mouse.doubleClick) {
        SelectAll(true);
    } else {
        int anchor = MousePos(event);
        do {
            // While dragging, the text scrolls only on timer ticks, so a pointer held at the edge
            // keeps scrolling and mere movement does not. firstPos must change before MousePos,
            // which counts from it.
            if (event.what == evMouseAuto) {
                int d = MouseDelta(event);
                if (CanScroll(d)) firstPos += d;
            }
            curPos = MousePos(event);
            AdjustSelectBlock(anchor);
            SetCursor(Cells(firstPos, curPos) + 1, 0);
            DrawView();
        } while (MouseEvent(event, evMouseMove | evMouseAuto));
    }
}

void TInputLine::HandleEvent(TEvent& event) {
    // The base class goes first because a click may select the line there; a line still unselected
    // afterwards ignores the event.
    TView::HandleEvent(event);
    if (!(state & sfSelected)) return;
    if (event.what == evMouseDown) {
        HandleMouse(event);
        ClearEvent(event);
    } else if (event.what == evKeyDown) {
        // An unused key is returned uncleared, so that the owner can offer it to its post-process
        // views.
        if (!HandleKey(event)) return;
        KeepCursorVisible();
        DrawView();
        ClearEvent(event);
    }
}
