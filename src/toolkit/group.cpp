/*
 * Keeps a list of child views, routes events, state changes and data records to them, and runs
 * modal loops. The list runs from the bottom view to the top one, so drawing walks it forwards and
 * hit-testing walks it backwards. The current child carries the selection, and also the focus
 * while the group itself is focused. Execute pulls events and feeds them to HandleEvent until
 * EndModal sets endState and Valid accepts it; ExecView wraps such a run and puts the previous
 * current view and commands back. Lock and Unlock bracket changes so that a pending redraw happens
 * once.
 */
#include "toolkit/group.h"
#include <algorithm>
#include "toolkit/exposure.h"
#include "toolkit/modal.h"
#include "toolkit/program.h"
#include "toolkit/window.h"
#include <new>

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    options |= ofSelectable | ofBuffered;
    eventMask = 0xFFFF;
}

// The group owns its children. Each one is taken off the list and loses its owner before it is
// deleted, so its destructor runs as that of a detached view.
TGroup::~TGroup() {
    current = nullptr;
    while (!children.empty()) {
        TView* c = children.back();
        children.pop_back();
        c->owner = nullptr;
        delete c;
    }
    if (state & sfVisible) TExposure::Invalidate();
}

// Later children are drawn after the ones beneath them. The copy keeps the iteration valid if
// drawing changes the list.
void TGroup::Draw() {
    std::vector<TView*> copy = children;
    for (TView* c : copy) c->DrawView();
}

int TGroup::IndexOf(const TView* p) const {
    auto it = std::find(children.begin(), children.end(), p);
    return it == children.end() ? -1 : int(it - children.begin());
}

TView* TGroup::FirstThat(const std::function<bool(TView*)>& test) const {
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (test(*it)) return *it;
    return nullptr;
}

// An action may insert, remove or reorder children, so the loop walks a copy and skips those that
// have left the group in the meantime.
void TGroup::ForEach(const std::function<void(TView*)>& action) {
    std::vector<TView*> copy = children;
    for (TView* c : copy)
        if (IndexOf(c) >= 0) action(c);
}

void TGroup::Insert(TView* p) { InsertBefore(p, nullptr); }

// Puts p directly beneath target. Without a target, or with one that is not a child, p goes to the
// end of the list, which is the top. A view that already has an owner is left alone.
void TGroup::InsertBefore(TView* p, TView* target) {
    if (!p || p->owner) return;
    Centre(p, p->options);
    uint16_t saveState = p->state;
    // The view joins hidden, so that Show() below makes a real change from hidden to visible once
    // the owner is set.
    p->state &= ~sfVisible;
    int at = target ? IndexOf(target) : -1;
    if (at < 0) children.push_back(p);
    else children.insert(children.begin() + at, p);
    p->owner = this;
    if (saveState & sfVisible) p->Show();
    // A view that joins an active group is active with it.
    if ((saveState | state) & sfActive) p->SetState(sfActive, true);
    TExposure::Invalidate();
}

void TGroup::Centre(TView* p, uint16_t axes) const {
    if (axes & ofCenterX) p->origin.x = (size.x - p->size.x) / 2;
    if (axes & ofCenterY) p->origin.y = (size.y - p->size.y) / 2;
}

void TGroup::Remove(TView* p) {
    int i = IndexOf(p);
    if (i < 0) return;
    uint16_t saveState = p->state;
    p->Hide();
    // A view that leaves gives up the focus and the selection with it.
    if (current == p) SetCurrent(nullptr);
    // Looked up again because hiding the view and changing the current one may have altered the
    // list.
    i = IndexOf(p);
    if (i >= 0) children.erase(children.begin() + i);
    p->owner = nullptr;
    // Hide() cleared the flag; setting it again lets a later Insert show the view.
    if (saveState & sfVisible) p->state |= sfVisible;
    if (p->state & sfExposed) p->SetState(sfExposed, false);
    TExposure::Invalidate();
}

void TGroup::Destroy(TView* p) {
    if (!p) return;
    Remove(p);
    delete p;
}

void TGroup::RemoveAll() {
    while (!children.empty()) Destroy(children.back());
}

void TGroup::MoveToTop(TView* p) {
    int i = IndexOf(p);
    if (i < 0) return;
    if (i + 1 != int(children.size())) {
        children.erase(children.begin() + i);
        children.push_back(p);
        TExposure::Invalidate();
    }
    if (p->options & ofSelectable) ResetCurrent();
}

// Puts p directly above target, or at the bottom when target is null. The target is looked up
// after the erase because that shifts the indexes: with A, B, C, moving A to B leaves B, C, finds
// B at 0 and inserts at 1, giving B, A, C.
void TGroup::MoveBefore(TView* p, TView* target) {
    int i = IndexOf(p);
    if (i < 0 || p == target) return;
    children.erase(children.begin() + i);
    int t = target ? IndexOf(target) : -1;
    children.insert(children.begin() + (t + 1), p);
    TExposure::Invalidate();
    if (p->options & ofSelectable) ResetCurrent();
}

// The focus reaches a child only through a focused group; otherwise the child is merely selected
// and gets the focus when SetState focuses the group.
void TGroup::FocusView(TView* p, bool enable) {
    if ((state & sfFocused) && p) p->SetState(sfFocused, enable);
}

void TGroup::SelectView(TView* p, bool enable) {
    if (p) p->SetState(sfSelected, enable);
}

// The old view loses the focus before the selection, and the new one is selected before it is
// focused, so no view is focused without being selected. Null leaves the group without a current
// view.
void TGroup::SetCurrent(TView* p) {
    if (current == p) return;
    Lock();
    FocusView(current, false);
    SelectView(current, false);
    current = p;
    SelectView(p, true);
    FocusView(p, true);
    Unlock();
}

void TGroup::ResetCurrent() {
    SetCurrent(FirstThat(
        [](TView* v) { return (v->state & (sfVisible | sfDisabled)) == sfVisible && (v->options & ofSelectable); }));
}

// Walks round the list from the current view to the next visible, enabled, selectable one. Null
// means there is no other candidate.
TView* TGroup::FindNext(bool backwards) const {
    int n = int(children.size());
    if (n == 0) return nullptr;
    // With no current view the first step lands on an end of the list: index 0 forwards, n - 1
    // backwards.
    int start = current ? IndexOf(current) : (backwards ? 0 : n - 1);
    for (int step = 1; step <= n; ++step) {
        // Adding n * 2 keeps the dividend positive: with n = 3 and start = 0, one step back gives
        // (0 - 1 + 6) % 3 = 2.
        int i = backwards ? (start - step + n * 2) % n : (start + step) % n;
        TView* p = children[size_t(i)];
        if ((p->state & (sfVisible | sfDisabled)) == sfVisible && (p->options & ofSelectable))
            return p == current ? nullptr : p;
    }
    return nullptr;
}

void TGroup::SelectNext(bool backwards) {
    if (TView* p = FindNext(backwards)) p->Select();
}

// Activity and dragging concern every child, the focus only the current one, and exposure only the
// visible ones.
void TGroup::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfActive | sfDragging)) {
        Lock();
        ForEach([&](TView* p) { p->SetState(aState, enable); });
        Unlock();
    }
    if (aState & sfFocused) {
        if (current) current->SetState(sfFocused, enable);
    }
    if (aState & sfExposed) {
        ForEach([&](TView* p) {
            if (p->state & sfVisible) p->SetState(sfExposed, enable);
        });
    }
}

uint16_t TGroup::GetHelpCtx() {
    uint16_t h = current ? current->GetHelpCtx() : hcNoContext;
    if (h == hcNoContext) h = TView::GetHelpCtx();
    return h;
}

// Giving up the focus asks only the current view, and only if it has ofValidate. Any other command
// is put to the children from the top down, stopping at the first that refuses.
bool TGroup::Valid(uint16_t command) {
    if (command == cmReleasedFocus) {
        if (current && (current->options & ofValidate)) return current->Valid(command);
        return true;
    }
    return !FirstThat([command](TView* p) { return !p->Valid(command); });
}

size_t TGroup::DataSize() {
    size_t n = 0;
    for (TView* c : children) n += c->DataSize();
    return n;
}

// The children's records lie back to back in list order: if the first reports 11 bytes, the second
// starts at offset 11. SetData reads the same layout, so a record fits only while the order and
// the sizes stay the same.
void TGroup::GetData(uint8_t* rec) {
    size_t offset = 0;
    for (TView* c : children) {
        c->GetData(rec + offset);
        offset += c->DataSize();
    }
}

void TGroup::SetData(const uint8_t* rec) {
    size_t offset = 0;
    for (TView* c : children) {
        c->SetData(rec + offset);
        offset += c->DataSize();
    }
}

void TGroup::ChangeBounds(const TRect& bounds) {
    TPoint d = (bounds.b - bounds.a) - size;
    TPoint oldSize = size;
    origin = bounds.a;
    size = bounds.b - bounds.a;
    if (state & sfVisible) TExposure::Invalidate();
    // A move without a change of size leaves the children's bounds alone, as they are relative to
    // the group.
    if (d.x == 0 && d.y == 0) {
        DrawView();
        return;
    }
    Lock();
    ForEach([&](TView* p) {
        // A window that stands centred across or down the group stays so:
        // a box opened just before the terminal changed its size stands
        // where one opened after it would. A window put elsewhere (by the
        // user, an arrangement or a placement rule) keeps its place.
        TRect r;
        p->CalcBounds(r, d);
        bool window = dynamic_cast<TWindow*>(p) != nullptr;
        // Tested with the old sizes, before the child changes. A 40-wide window at x = 20 in an
        // 80-wide group is centred; when the group grows to 100 and the window keeps its width, it
        // moves to (100 - 40) / 2 = 30.
        bool centredX = window && p->origin.x == (oldSize.x - p->size.x) / 2;
        bool centredY = window && p->origin.y == (oldSize.y - p->size.y) / 2;
        if (centredX) r.Move((size.x - r.Width()) / 2 - r.a.x, 0);
        if (centredY) r.Move(0, (size.y - r.Height()) / 2 - r.a.y);
        p->ChangeBounds(r);
    });
    Unlock();
}

// The membership test matters because an earlier handler may have removed the view. Disabled views
// miss mouse and focused events but still get broadcasts.
void TGroup::DoHandleEvent(TView* p, TEvent& event) {
    if (!p || IndexOf(p) < 0) return;
    if ((p->state & sfDisabled) && (event.what & (positionalEvents | focusedEvents))) return;
    if (phase == phPreProcess && !(p->options & ofPreProcess)) return;
    if (phase == phPostProcess && !(p->options & ofPostProcess)) return;
    if (event.what & p->eventMask) p->HandleEvent(event);
}

void TGroup::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what & focusedEvents) {
        phase = phPreProcess;
        ForEach([&](TView* p) { DoHandleEvent(p, event); });
        phase = phFocused;
        DoHandleEvent(current, event);
        phase = phPostProcess;
        ForEach([&](TView* p) { DoHandleEvent(p, event); });
        phase = phFocused;
    } else {
        phase = phFocused;
        if (event.what & positionalEvents) {
            // Only the topmost view under the pointer is tried; if it is disabled, the click does
            // not fall through to the one below.
            TView* p = FirstThat([&](TView* v) { return v->ContainsMouse(event); });
            DoHandleEvent(p, event);
        } else {
            ForEach([&](TView* p) { DoHandleEvent(p, event); });
        }
    }
}

// The inner loop ends when a handler sets endState. If Valid then refuses that command, the outer
// loop clears it and the run goes on.
uint16_t TGroup::Execute() {
    do {
        endState = 0;
        do {
            if (EndOfRunsRequested()) {
                endState = this == TProgram::application ? cmQuit : cmCancel;
                break;
            }
            TEvent e;
            GetEvent(e);
            try {
                HandleEvent(e);
            } catch (const std::bad_alloc&) {
                // What could not be built is not there; the program goes on.
                if (TProgram::application) TProgram::application->OutOfMemory();
                continue;
            }
            // Still set here means that no handler cleared the event.
            if (e.what != evNothing) EventError(e);
        } while (endState == 0);
        // Ending for the program is not refused.
    } while (!EndOfRunsRequested() && !Valid(endState));
    return endState;
}

void TGroup::EndModal(uint16_t command) {
    if (state & sfModal) endState = command;
    else TView::EndModal(command);
}

void TGroup::EventError(TEvent& event) {
    if (owner) owner->EventError(event);
}

void TGroup::Awaken() {
    ForEach([](TView* p) { p->Awaken(); });
}

// Runs p modally and returns the command that ended it. A view without an owner is inserted for
// the run and removed afterwards, but not deleted: it stays the caller's.
uint16_t TGroup::ExecView(TView* p) {
    if (!p) return cmCancel;
    uint16_t saveOptions = p->options;
    TGroup* saveOwner = p->owner;
    TView* saveCurrent = current;
    // The modal view switches commands for itself; what was on before comes back after.
    TCommandSet saveCommands = GetCommands();
    // Without this bit ResetCurrent and FindNext pass the view over; SetCurrent makes it current
    // directly.
    p->options &= ~ofSelectable;
    p->SetState(sfModal, true);
    if (!saveOwner) Insert(p);
    SetCurrent(p);
    PushModal(p);
    uint16_t result = p->Execute();
    PopModal(p);
    if (!saveOwner) Remove(p);
    // The earlier view may have been removed during the run, so its pointer is used only if it is
    // still a child.
    if (saveCurrent && IndexOf(saveCurrent) >= 0) SetCurrent(saveCurrent);
    else ResetCurrent();
    p->SetState(sfModal, false);
    p->options = saveOptions;
    SetCommands(saveCommands);
    return result;
}

void TGroup::Lock() { ++lockFlag; }

// Calls nest, and only the outermost Unlock draws. An Unlock too many has no effect, since the
// count stays at zero.
void TGroup::Unlock() {
    if (lockFlag > 0 && --lockFlag == 0 && redrawPending) {
        redrawPending = false;
        DrawView();
    }
}
