/*
 * Remembers recent strings per history id and offers them in a drop-down list beside an input
 * line. THistory records the line's text, runs a THistoryWindow modally in its owner and copies
 * the chosen entry back into the line. The window holds a THistoryViewer, which reads the shared
 * lists by index, so the lists must not change between the choice and GetSelection. Everything
 * that touches the linked line first checks that it is still a child of the same owner.
 */
#include "toolkit/history.h"
#include <algorithm>
#include <deque>
#include <map>
#include "toolkit/group.h"
#include "toolkit/inputline.h"
#include "toolkit/owned_view.h"
#include "toolkit/scrollbar.h"
#include "toolkit/text.h"

namespace {
// A static inside the function is built on first use, so the lists are ready even for a call made
// during static initialization.
std::map<uint8_t, std::deque<std::string>>& Lists() {
    static std::map<uint8_t, std::deque<std::string>> lists;
    return lists;
}

// The window's rows: its top frame on the row above the line, the list
// starting on the line's own row.
constexpr int dropDownHeight = 8;
}

void HistoryAdd(uint8_t id, const std::string& s) {
    if (s.empty()) return;
    std::deque<std::string>& list = Lists()[id];
    // Removing the old copy first moves a repeated string to the front: adding "a" to b, a gives
    // a, b. With 16 entries, a new string pushes out the oldest.
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
    list.push_front(s);
    if (int(list.size()) > historyLimit) list.resize(size_t(historyLimit));
}

int HistoryCount(uint8_t id) {
    // find, unlike operator[], does not create an empty list for an id that is only asked about.
    auto it = Lists().find(id);
    return it == Lists().end() ? 0 : int(it->second.size());
}

std::string HistoryStr(uint8_t id, int index) {
    auto it = Lists().find(id);
    if (it == Lists().end() || index < 0 || index >= int(it->second.size())) return {};
    return it->second[size_t(index)];
}

void ClearHistory() { Lists().clear(); }

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* v, uint8_t id)
    : TListViewer(bounds, 1, nullptr, v), historyId(id) {
    SetRange(HistoryCount(historyId));
    // The newest entry is the line's own text, recorded as the list opened.
    if (range > 1) FocusItem(1);
}

const TPalette& THistoryViewer::GetPalette() const {
    static const TPalette p = MakePalette({6, 6, 7, 6, 6});
    return p;
}

std::string THistoryViewer::GetText(int item, int maxChars) {
    // A negative width would become a huge size_t, so it is raised to zero first.
    return CellSlice(HistoryStr(historyId, item), 0, size_t(std::max(0, maxChars)));
}

// The item need not be passed on: GetSelection reads the viewer's focused entry after the run has
// ended.
void THistoryViewer::SelectItem(int) { EndModal(cmOK); }

void THistoryViewer::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown && event.keyDown.keyCode == kbEnter) {
        SelectItem(focused);
        ClearEvent(event);
        return;
    }
    TListViewer::HandleEvent(event);
}

THistoryWindow::THistoryWindow(const TRect& bounds, uint8_t historyId) : TWindow(bounds, "", wnNoNumber) {
    // Replaces the whole set of window flags, leaving only the close flag.
    flags = wfClose;
    TScrollBar* bar = StandardScrollBar(sbVertical | sbHandleKeyboard);
    TRect r = GetExtent();
    // Keeps the list inside the frame: a window 8 rows high has 6 rows of entries.
    r.Grow(-1, -1);
    viewer = new THistoryViewer(r, bar, historyId);
    Insert(viewer);
}

const TPalette& THistoryWindow::GetPalette() const {
    static const TPalette p = MakePalette({19, 19, 21, 24, 25, 19, 20});
    return p;
}

void THistoryWindow::HandleEvent(TEvent& event) {
    // The base class goes first, so only an Esc or cmCancel it has left uncleared ends the run
    // here.
    TWindow::HandleEvent(event);
    bool cancel = (event.what == evKeyDown && event.keyDown.keyCode == kbEsc) ||
        (event.what == evCommand && event.message.command == cmCancel);
    if (cancel) {
        EndModal(cmCancel);
        ClearEvent(event);
    }
}

std::string THistoryWindow::GetSelection() {
    if (viewer->range <= 0) return {};
    return HistoryStr(viewer->historyId, viewer->focused);
}

THistory::THistory(const TRect& bounds, TInputLine* aLink, uint8_t id) : TView(bounds), link(aLink), historyId(id) {
    // The focused line sees keys first; Down, which it does not use, then reaches this view in the
    // post-process phase.
    options |= ofPostProcess;
    eventMask |= evBroadcast;
}

const TPalette& THistory::GetPalette() const {
    static const TPalette p = MakePalette({22, 23});
    return p;
}

void THistory::Draw() {
    TDrawBuffer b(std::max(size.x, 1));
    b.MoveCStr(0, "▐~↓~▌", GetColor(0x0102));
    WriteLine(0, 0, size.x, size.y, b);
}

// Only compares the pointer with the owner's children, so it works even after the line has been
// removed; callers must test it before they use link.
bool THistory::LinkPresent() const { return link && owner && owner->IndexOf(link) >= 0; }

void THistory::RecordHistory() {
    if (LinkPresent()) HistoryAdd(historyId, link->Text());
}

THistoryWindow* THistory::InitHistoryWindow(const TRect& bounds) {
    auto* w = new THistoryWindow(bounds, historyId);
    w->helpCtx = helpCtx;
    return w;
}

// Needs a present link and an owner. For a line at (10,3)-(30,4) the window is (9,2)-(31,10). In
// an owner 10 rows high the room ends at row 9, so the window moves up one row to (9,1)-(31,9). It
// never moves above the owner's top; what still sticks out is cut off.
TRect THistory::DropDownBounds() const {
    TRect r = link->GetBounds();
    r.a.x -= 1;
    r.b.x += 1;
    r.a.y -= 1;
    r.b.y = r.a.y + dropDownHeight;
    // The window stays above the owner's bottom row (a dialog's frame).
    TRect room = owner->GetExtent();
    room.b.y -= 1;
    if (r.b.y > room.b.y) r.Move(0, -std::min(r.b.y - room.b.y, std::max(r.a.y - room.a.y, 0)));
    r.Intersect(room);
    return r;
}

void THistory::OpenList() {
    if (!LinkPresent()) return;
    link->Focus();
    // The focus may not have moved to the line, and then no list opens.
    if (!link->GetState(sfFocused)) return;
    RecordHistory();
    TOwnedView<THistoryWindow> w(InitHistoryWindow(DropDownBounds()));
    if (!w) return;
    uint16_t command = owner->ExecView(w.get());
    // Copied before the window goes, since the selection is read through its viewer. Cancelling
    // gives an empty string, which leaves the line as it was.
    std::string chosen = command == cmOK ? w->GetSelection() : std::string();
    w.reset();
    if (!chosen.empty()) {
        link->SetText(chosen);
        link->SelectAll(true);
        link->DrawView();
    }
}

void THistory::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    bool open = event.what == evMouseDown ||
        (event.what == evKeyDown && CtrlToArrow(event.keyDown.keyCode) == kbDown && LinkPresent() &&
         link->GetState(sfFocused));
    if (open) {
        OpenList();
        ClearEvent(event);
    } else if (event.what == evBroadcast) {
        if ((event.message.command == cmReleasedFocus && event.message.infoPtr == link) ||
            event.message.command == cmRecordHistory)
            RecordHistory();
    }
}
