/*
 * Lays items out in columns of Rows() items and turns keys and clicks into changes of sel and
 * value. HandleEvent finds the item meant, then calls MovedTo or Press, which the derived classes
 * override to change value, while Mark tells DrawBox which items show the marker. Drawing, cursor
 * and mouse all take their positions from Column, so they agree.
 */
#include "toolkit/cluster.h"
#include "toolkit/controls.h"
#include "toolkit/text.h"

TCluster::TCluster(const TRect& bounds, std::vector<std::string> items) : TView(bounds), strings(std::move(items)) {
    // Pre- and post-processing let hot letters reach the cluster while another control has the
    // focus.
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    SetCursor(2, 0);
    ShowCursor();
}

const TPalette& TCluster::GetPalette() const {
    static const TPalette p = MakePalette({16, 17, 18, 18, 31});
    return p;
}

size_t TCluster::DataSize() { return 2; }

void TCluster::GetData(uint8_t* rec) {
    rec[0] = uint8_t(value & 0xFF);
    rec[1] = uint8_t(value >> 8);
}

void TCluster::SetData(const uint8_t* rec) {
    value = uint16_t(rec[0] | (rec[1] << 8));
    DrawView();
}

bool TCluster::Mark(int) const { return false; }
void TCluster::MovedTo(int) {}
void TCluster::Press(int) {}

bool TCluster::ButtonState(int item) const {
    if (item < 0 || item >= Count()) return false;
    // The mask has 16 bits, so items from 16 on cannot be switched off; testing that first also
    // keeps the shift in range.
    return item >= 16 || (enableMask >> item) & 1;
}

void TCluster::SetButtonState(uint16_t mask, bool enable) {
    if (enable) enableMask |= mask;
    else enableMask &= uint16_t(~mask);
    // HandleEvent stops early while ofSelectable is off, so the flag must follow the mask; one
    // item left on is enough to set it.
    bool any = false;
    for (int i = 0; i < Count(); ++i) any = any || ButtonState(i);
    if (any) options |= ofSelectable;
    else options &= ~ofSelectable;
    DrawView();
}

void TCluster::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfSelected | sfFocused)) DrawView();
}

int TCluster::Row(int item) const { return item % Rows(); }

int TCluster::Column(int item) const {
    if (item < Rows()) return 0;
    // Starting at -6 cancels the first gap. With 2 rows and widths 3, 5 and 4, item 2 starts its
    // column at 0 + 5 + 6 = 11.
    int col = -6, width = 0;
    for (int i = 0; i <= item; ++i) {
        if (i % Rows() == 0) {
            col += width + 6;
            width = 0;
        }
        if (i < Count()) width = std::max(width, int(CStrLen(strings[size_t(i)])));
    }
    return col;
}

int TCluster::FindSel(TPoint p) const {
    if (!GetExtent().Contains(p)) return -1;
    // Steps i to the top item of the column under p, then adds the row. With 2 rows and 3 items,
    // row 1 of the second column gives 3, which is no item, so -1.
    int i = 0;
    while (i + Rows() < Count() && p.x >= Column(i + Rows())) i += Rows();
    int s = i + p.y;
    return s < Count() ? s : -1;
}

void TCluster::DrawBox(const std::string& icon, char32_t marker) {
    uint16_t normal = GetColor(0x0301), selected = GetColor(0x0402), disabled = GetColor(0x0505);
    TDrawBuffer b(std::max(size.x, 1));
    for (int y = 0; y < size.y; ++y) {
        b.MoveChar(0, U' ', uint8_t(normal), size.x);
        for (int cur = y; cur < Count(); cur += Rows()) {
            int col = Column(cur);
            if (col >= size.x) continue;
            uint16_t color = !ButtonState(cur) ? disabled : (cur == sel && (state & sfFocused)) ? selected : normal;
            b.MoveChar(size_t(col), U' ', uint8_t(color), size_t(size.x - col));
            b.MoveStr(size_t(col), icon, uint8_t(color));
            if (Mark(cur)) b.PutChar(size_t(col) + 2, marker);
            // The text is written into a copy of the cells right of the icon, so cells past its
            // end keep what they had; n places the right marker.
            TDrawBuffer t(size_t(std::max(size.x - col - 5, 0)));
            for (size_t i = 0; i < t.Size(); ++i) t[i] = b[size_t(col) + 5 + i];
            size_t n = t.MoveCStr(0, strings[size_t(cur)], color);
            b.MoveBuf(size_t(col) + 5, t.Data(), t.Size());
            if (ShowMarkers() && cur == sel && (state & sfFocused)) {
                b.PutChar(size_t(col), markFocusLeft);
                b.PutChar(size_t(col + 5) + n, markFocusRight);
            }
        }
        WriteLine(0, y, size.x, 1, b);
    }
    SetCursor(Column(sel) + 2, Row(sel));
}

void TCluster::MoveSel(int s, TEvent& event) {
    if (ButtonState(s)) {
        sel = s;
        MovedTo(sel);
        SetCursor(Column(sel) + 2, Row(sel));
        DrawView();
    }
    ClearEvent(event);
}

void TCluster::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (!(options & ofSelectable) || Count() == 0) return;
    bool focused = state & sfFocused;
    if (event.what == evMouseDown) {
        int i = FindSel(MakeLocal(event.mouse.where));
        // Only sel moves here, without MovedTo, so radio buttons keep their value until the
        // release.
        if (i >= 0 && ButtonState(i)) sel = i;
        SetCursor(Column(sel) + 2, Row(sel));
        DrawView();
        // The item is pressed when the button is released over it.
        while (MouseEvent(event, evMouseMove | evMouseAuto)) {}
        if (FindSel(MakeLocal(event.mouse.where)) == sel && ButtonState(sel)) {
            Press(sel);
            DrawView();
        }
        ClearEvent(event);
        return;
    }
    if (event.what != evKeyDown) return;
    int n = Count(), rows = Rows(), s = sel;
    // Each arrow looks for the next item that is on, at most once round.
    auto step = [&](auto next) {
        for (int tries = 0; tries < n; ++tries) {
            s = next(s);
            if (ButtonState(s)) break;
        }
        MoveSel(s, event);
    };
    switch (CtrlToArrow(event.keyDown.keyCode)) {
    // Without the focus, arrows return uncleared and stay free for other views.
    case kbUp:
        if (focused) step([&](int i) { return i > 0 ? i - 1 : n - 1; });
        return;
    case kbDown:
        if (focused) step([&](int i) { return i + 1 < n ? i + 1 : 0; });
        return;
    case kbRight:
        if (focused)
            step([&](int i) {
                i += rows;
                // With 5 items in 2 rows, item 4 gives 6 and wraps to 7 % 2 = 1. With 2 items in 4
                // rows, item 1 gives 5, then 2, which is no item, so 0.
                if (i >= n) {
                    i = (i + 1) % rows;  // the top of the first column, one row down
                    if (i >= n) i = 0;
                }
                return i;
            });
        return;
    case kbLeft:
        if (focused)
            step([&](int i) {
                if (i == 0) return n - 1;
                i -= rows;
                // With 5 items in 2 rows, item 1 gives -1, then 6 - 1 - 1 = 4. With 4 items in 3
                // rows, item 2 gives 4, past the end, so 3.
                if (i < 0) {
                    i = ((n + rows - 1) / rows) * rows + i - 1;  // the last column, one row up
                    if (i >= n) i = n - 1;
                }
                return i;
            });
        return;
    default:
        break;
    }
    for (int i = 0; i < n; ++i) {
        // The first item with the letter wins, and the key is used up even when that item is off.
        if (!HotKeyPressed(*this, event, HotKey(strings[size_t(i)]))) continue;
        if (ButtonState(i)) {
            Focus();
            // If the focus was refused, the item is not pressed.
            if (GetState(sfSelected)) {
                sel = i;
                MovedTo(sel);
                Press(sel);
                SetCursor(Column(sel) + 2, Row(sel));
                DrawView();
            }
        }
        ClearEvent(event);
        return;
    }
    if (focused && event.keyDown.CharCode() == ' ') {
        if (ButtonState(sel)) {
            Press(sel);
            DrawView();
        }
        ClearEvent(event);
    }
}

void TRadioButtons::Draw() { DrawBox(" ( ) ", U'•'); }
bool TRadioButtons::Mark(int item) const { return item == value; }
void TRadioButtons::MovedTo(int item) { value = uint16_t(item); }
void TRadioButtons::Press(int item) { value = uint16_t(item); }

void TRadioButtons::SetData(const uint8_t* rec) {
    TCluster::SetData(rec);
    // A value past the last item marks none and leaves sel where it was.
    if (value < Count()) sel = value;
    SetCursor(Column(sel) + 2, Row(sel));
    DrawView();
}

void TCheckBoxes::Draw() { DrawBox(" [ ] ", U'X'); }
bool TCheckBoxes::Mark(int item) const { return item < 16 && ((value >> item) & 1); }
// Flips one bit: value 5 marks items 0 and 2, and pressing item 2 leaves 1. Items from 16 on have
// no bit, so pressing them changes nothing.
void TCheckBoxes::Press(int item) {
    if (item < 16) value ^= uint16_t(1u << item);
}
