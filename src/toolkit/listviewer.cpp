/*
 * Shows a scrolling list in one or more columns and keeps the focused item, the first shown item
 * and the scroll bars in step. Keys, the mouse, the wheel and the vertical bar move the focus
 * through FocusItemNum, which clamps the index and calls the virtual FocusItem; that scrolls,
 * updates the bar and redraws. Draw asks the virtual GetText and IsSelected for each item, so a
 * derived class supplies only the contents. TListBox does so from a vector it points to but does
 * not own, which must outlive its use here.
 */
#include "toolkit/listviewer.h"
#include <algorithm>
#include <cstring>
#include "toolkit/group.h"
#include "toolkit/scrollbar.h"
#include "toolkit/text.h"

namespace {
// Colour indexes: normal (active), normal (inactive), focused, selected, divider.
constexpr uint8_t cActive = 1, cInactive = 2, cFocused = 3, cSelected = 4, cDivider = 5;
}

TListViewer::TListViewer(const TRect& bounds, int aNumCols, TScrollBar* h, TScrollBar* v)
    : TView(bounds), hScrollBar(h), vScrollBar(v), numCols(std::max(1, aNumCols)) {
    options |= ofFirstClick | ofSelectable;
    eventMask |= evBroadcast | evMouseWheel;
    SetSteps();
}

// A page of one column keeps one item in sight; a page of several columns
// is all of them, and an arrow moves a column.
void TListViewer::SetSteps() {
    if (vScrollBar) {
        // With 10 rows, one column pages by 9 items; three columns page by 30 and step by 10.
        if (numCols == 1) vScrollBar->SetStep(std::max(1, size.y - 1), 1);
        else vScrollBar->SetStep(size.y * numCols, size.y);
    }
    if (hScrollBar) hScrollBar->SetStep(size.x / numCols, 1);
}

const TPalette& TListViewer::GetPalette() const {
    static const TPalette p = MakePalette({26, 26, 27, 28, 29});
    return p;
}

void TListViewer::ChangeBounds(const TRect& bounds) {
    TView::ChangeBounds(bounds);
    // The steps are worked out from the size, so they must follow the new bounds.
    SetSteps();
}

std::string TListViewer::GetText(int, int) { return {}; }
bool TListViewer::IsSelected(int item) { return item == focused; }

void TListViewer::SelectItem(int) { Message(owner, evBroadcast, cmListItemSelected, this); }

void TListViewer::FocusItem(int item) {
    // Expects an index already within the range; FocusItemNum does the clamping.
    focused = item;
    int shown = size.y * numCols;
    if (item < topItem) {
        // Several columns scroll by whole columns, so the top is rounded down to a multiple of the
        // height: with 10 rows, item 25 gives top 20.
        topItem = numCols == 1 ? item : item - item % size.y;
    } else if (size.y > 0 && item >= topItem + shown) {
        // Scrolls just far enough to show the item at the end. One column of 10 rows puts item 12
        // on the last row with top 3; three such columns put item 34 in the last column with top
        // 34 - 4 - 20 = 10.
        topItem = numCols == 1 ? item - size.y + 1 : item - item % size.y - size.y * (numCols - 1);
    }
    if (vScrollBar) vScrollBar->SetValue(item);
    DrawView();
}

void TListViewer::FocusItemNum(int item) {
    // An empty list has no valid index, and std::clamp needs an upper bound no lower than the
    // lower one.
    if (range <= 0) return;
    FocusItem(std::clamp(item, 0, range - 1));
}

void TListViewer::SetRange(int aRange) {
    range = std::max(0, aRange);
    // A focus past the new end goes back to the first item, not to the last one.
    if (focused >= range) focused = 0;
    if (topItem >= range) topItem = 0;
    if (vScrollBar) vScrollBar->SetParams(focused, 0, std::max(0, range - 1), vScrollBar->pgStep, vScrollBar->arStep);
    DrawView();
}

namespace {
// An item's text from the indent on, in the room of its column: a text
// that goes on past the edge ends in "…" there, so that two long names
// alike up to the edge are not shown alike.
std::string FitToColumn(const std::string& text, int indent, int room) {
    std::string shown = CellSlice(text, size_t(std::max(indent, 0)));
    // Below two cells there is no room for a character and the "…" together.
    if (room < 2 || TextWidth(shown) <= size_t(room)) return shown;
    return CellSlice(shown, 0, size_t(room - 1)) + "…";
}
}

void TListViewer::Draw() {
    bool active = GetState(sfSelected | sfActive);
    uint8_t normalColor = MapColor(active ? cActive : cInactive);
    uint8_t focusedColor = MapColor(cFocused);
    uint8_t selectedColor = MapColor(cSelected);
    uint8_t dividerColor = MapColor(cDivider);
    int indent = hScrollBar ? hScrollBar->value : 0;
    int colWidth = ColumnWidth();
    // The columns can run past the right edge, so the buffer has a spare column. With 20 cells and
    // 3 columns each is 7 wide, and the last one ends at 21.
    TDrawBuffer b(size.x + colWidth);
    for (int y = 0; y < size.y; ++y) {
        for (int col = 0; col < numCols; ++col) {
            // Items run down each column first: with 10 rows and top 0, row 2 of the second column
            // is item 12.
            int item = col * size.y + y + topItem;
            int x = col * colWidth;
            uint8_t color = normalColor;
            // The focus colour is tested first because the default IsSelected is also true for the
            // focused item; in an inactive list that item therefore gets the selected colour.
            if (active && item == focused && range > 0) {
                color = focusedColor;
                SetCursor(x + 1, y);
            } else if (item < range && IsSelected(item)) {
                color = selectedColor;
            }
            b.MoveChar(x, U' ', color, colWidth);
            if (item < range) {
                // The last column may be cut by the view's right edge.
                int room = std::min(colWidth - 2, size.x - x - 1);
                // The indent is added to the requested width because FitToColumn cuts it off
                // again. What is left can still be wider than the room, which is how a longer text
                // is noticed and gets its "…".
                b.MoveStr(x + 1, FitToColumn(GetText(item, colWidth + indent), indent, room), color,
                          size_t(std::max(0, colWidth - 2)));
            } else if (item == 0) {
                b.MoveStr(x + 1, emptyText, MapColor(cActive), size_t(std::max(0, colWidth - 2)));
            }
            // With a single column this falls at x = size.x, one past the cells written, so no
            // divider shows.
            b.MoveChar(x + colWidth - 1, U'│', dividerColor, 1);
        }
        WriteBuf(0, y, size.x, 1, b);
    }
}

// The result can lie past the last item, so callers pass it through FocusItemNum.
int TListViewer::ItemAt(TPoint local) const { return local.y + size.y * (local.x / ColumnWidth()) + topItem; }

// The focus follows the mouse while the button is held; beyond the edges,
// each repeat of the held button moves it one item (one column across).
void TListViewer::TrackMouse(TEvent& event) {
    // Saved now because MouseEvent refills the event in the loop below.
    bool doubleClick = event.mouse.doubleClick;
    if (MouseInView(event.mouse.where)) FocusItemNum(ItemAt(MakeLocal(event.mouse.where)));
    while (MouseEvent(event, evMouseMove | evMouseAuto)) {
        TPoint mouse = MakeLocal(event.mouse.where);
        int newItem = focused;
        if (MouseInView(event.mouse.where)) {
            newItem = ItemAt(mouse);
        } else if (event.what == evMouseAuto) {
            if (numCols == 1) {
                if (mouse.y < 0) newItem = focused - 1;
                else if (mouse.y >= size.y) newItem = focused + 1;
            } else {
                if (mouse.x < 0) newItem = focused - size.y;
                else if (mouse.x >= size.x) newItem = focused + size.y;
                else if (mouse.y < 0) newItem = focused - focused % size.y;
                else if (mouse.y >= size.y) newItem = focused - focused % size.y + size.y - 1;
            }
        }
        if (newItem != focused) FocusItemNum(newItem);
    }
    DrawView();
    if (doubleClick && focused < range) SelectItem(focused);
}

bool TListViewer::HandleKey(TEvent& event) {
    int newItem;
    if (event.keyDown.CharCode() == ' ' && focused < range) {
        SelectItem(focused);
        newItem = focused;
    } else {
        switch (CtrlToArrow(event.keyDown.keyCode)) {
        case kbUp:
            newItem = focused - 1;
            break;
        case kbDown:
            newItem = focused + 1;
            break;
        case kbRight:
            // Returning false leaves the event uncleared, so other views can still use the key.
            if (numCols == 1) return false;
            newItem = focused + size.y;
            break;
        case kbLeft:
            if (numCols == 1) return false;
            newItem = focused - size.y;
            break;
        case kbPgDn:
            newItem = focused + size.y * numCols;
            break;
        case kbPgUp:
            newItem = focused - size.y * numCols;
            break;
        case kbHome:
            // Home and End stay within the shown page; Ctrl+PgUp and Ctrl+PgDn reach the ends of
            // the list.
            newItem = topItem;
            break;
        case kbEnd:
            newItem = topItem + size.y * numCols - 1;
            break;
        case kbCtrlPgDn:
            newItem = range - 1;
            break;
        case kbCtrlPgUp:
            newItem = 0;
            break;
        default:
            return false;
        }
    }
    // Targets may be out of range here, such as -8 after PgUp from item 2 with 10 rows; the clamp
    // makes that 0.
    FocusItemNum(newItem);
    DrawView();
    return true;
}

void TListViewer::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evMouseDown) {
        TrackMouse(event);
        ClearEvent(event);
    } else if (event.what == evKeyDown) {
        if (HandleKey(event)) ClearEvent(event);
    } else if (event.what == evMouseWheel) {
        // A notch moves the focus one item, as an arrow key does.
        FocusItemNum(focused + event.mouse.wheel);
        ClearEvent(event);
    } else if (event.what == evBroadcast && (options & ofSelectable)) {
        void* info = event.message.infoPtr;
        // A missing scroll bar is a null pointer too, so a null sender would otherwise match it.
        if (!info) return;
        if (event.message.command == cmScrollBarClicked && (info == hScrollBar || info == vScrollBar)) {
            Select();
        } else if (event.message.command == cmScrollBarChanged) {
            if (info == vScrollBar) FocusItemNum(vScrollBar->value);
            else if (info == hScrollBar) DrawView();
        }
    }
}

void TListViewer::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfSelected | sfActive)) {
        if (hScrollBar) {
            // The bars depend on sfActive alone, even when it was sfSelected that changed.
            if (GetState(sfActive)) hScrollBar->Show();
            else hScrollBar->Hide();
        }
        if (vScrollBar) {
            if (GetState(sfActive)) vScrollBar->Show();
            else vScrollBar->Hide();
        }
        DrawView();
    }
}

TListBox::TListBox(const TRect& bounds, int aNumCols, TScrollBar* v) : TListViewer(bounds, aNumCols, nullptr, v) {
    SetRange(0);
}

std::string TListBox::GetText(int item, int maxChars) {
    if (!list || item < 0 || item >= int(list->size())) return {};
    return CellSlice((*list)[item], 0, size_t(std::max(0, maxChars)));
}

void TListBox::NewList(const std::vector<std::string>* aList) {
    list = aList;
    // Reset before SetRange, which would keep an old focus that still fits the new list.
    focused = 0;
    topItem = 0;
    SetRange(list ? int(list->size()) : 0);
    if (range > 0) FocusItem(0);
}

size_t TListBox::DataSize() { return sizeof(const void*) + 2; }

void TListBox::GetData(uint8_t* rec) {
    const void* p = list;
    std::memcpy(rec, &p, sizeof p);
    // Only the low 16 bits are stored, low byte first: 300 is written as 0x2C, 0x01.
    rec[sizeof p] = uint8_t(focused & 0xFF);
    rec[sizeof p + 1] = uint8_t((focused >> 8) & 0xFF);
}

void TListBox::SetData(const uint8_t* rec) {
    const void* p;
    std::memcpy(&p, rec, sizeof p);
    // The list comes first, since NewList moves the focus to 0 and sets the range that clamps the
    // stored selection.
    NewList(static_cast<const std::vector<std::string>*>(p));
    int selection = rec[sizeof p] | rec[sizeof p + 1] << 8;
    FocusItemNum(selection);
}
