/*
 * Gives views their default behaviour for state, place, colour, output, events and dragging, and
 * keeps one set of enabled commands for all of them. Places are relative to the owner, so
 * clipping, colours and global positions come from walking up the owner chain. Locate limits a new
 * size and hands it to ChangeBounds, which marks the exposure data as stale and redraws. Drawing
 * runs from DrawView through Draw to WriteCells, which sets only the screen cells this view owns.
 */
#include "toolkit/view.h"
#include <bitset>
#include <climits>
#include "toolkit/exposure.h"
#include "toolkit/group.h"
#include "toolkit/modal.h"
#include "toolkit/screen.h"

TPoint MinWinSize{16, 6};
// Raised by EnableCommand, DisableCommand and SetCommands, but only when the set really changes.
bool TView::commandSetChanged = false;

namespace {
// Commands 0 to 255 can be switched off; higher commands are always on. The
// window commands are off until a window is selected.
TCommandSet InitialCommands() {
    TCommandSet set;
    set.set();
    for (uint16_t c : {cmZoom, cmClose, cmResize, cmNext, cmPrev}) set.reset(c);
    return set;
}
TCommandSet& CommandSet() {
    static TCommandSet set = InitialCommands();
    return set;
}
}

TView::TView(const TRect& bounds) {
    origin = bounds.a;
    size = bounds.b - bounds.a;
}

// The derived parts are gone by now, so virtual calls made from here reach TView's own versions. A
// class that must react to its removal has to leave the owner in its own destructor.
TView::~TView() {
    if (owner) owner->Remove(this);
}

void TView::Draw() {
    TDrawBuffer b(size.x > 0 ? size.x : 1);
    b.MoveChar(0, U' ', uint8_t(GetColor(1)), size.x);
    WriteLine(0, 0, size.x, size.y, b);
}

void TView::HandleEvent(TEvent& event) {
    if (event.what == evMouseDown) {
        if (!(state & (sfSelected | sfDisabled)) && (options & ofSelectable)) {
            Select();
            // The click that selects the view is used up by that, unless ofFirstClick lets it act
            // as well.
            if (!(options & ofFirstClick)) ClearEvent(event);
        }
    }
}

void TView::SetState(uint16_t aState, bool enable) {
    if (enable) state |= aState;
    else state &= ~aState;
    if (!owner) return;
    // The whole value is compared, so passing several bits in one call changes state but runs none
    // of these cases.
    switch (aState) {
    case sfVisible:
        if (owner->state & sfExposed) SetState(sfExposed, enable);
        TExposure::Invalidate();
        if (options & ofSelectable) owner->ResetCurrent();
        break;
    case sfShadow:
        TExposure::Invalidate();
        break;
    case sfFocused:
        Message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
        break;
    default:
        break;
    }
}

const TPalette& TView::GetPalette() const {
    static const TPalette none;
    return none;
}

uint16_t TView::GetHelpCtx() {
    if (state & sfDragging) return hcDragging;
    return helpCtx;
}

bool TView::Valid(uint16_t) { return true; }
size_t TView::DataSize() { return 0; }
void TView::GetData(uint8_t*) {}
void TView::SetData(const uint8_t*) {}

// Takes the bounds unchecked; Locate applies the size limits. Moved must come before DrawView,
// since WriteCells asks TExposure which cells are this view's.
void TView::ChangeBounds(const TRect& bounds) {
    origin = bounds.a;
    size = bounds.b - bounds.a;
    Moved();
    DrawView();
}

// Finds the bounds that follow from the owner's size changing by delta. The owner must exist and
// already have its new size.
void TView::CalcBounds(TRect& bounds, TPoint delta) {
    bounds = GetBounds();
    auto grow = [this](int& i, int s, int d) {
        if (growMode & gfGrowRel) {
            // Here s - d is the old size, and half of it is added to round to the nearest cell.
            // When the owner goes from 80 to 100 columns, an edge at 40 becomes (40 * 100 + 40) /
            // 80 = 50. An old size of 0 leaves the edge alone.
            if (s - d != 0) i = (i * s + ((s - d) >> 1)) / (s - d);
        } else {
            i += d;
        }
    };
    int s = owner->size.x, d = delta.x;
    if (growMode & gfGrowLoX) grow(bounds.a.x, s, d);
    if (growMode & gfGrowHiX) grow(bounds.b.x, s, d);
    s = owner->size.y;
    d = delta.y;
    if (growMode & gfGrowLoY) grow(bounds.a.y, s, d);
    if (growMode & gfGrowHiY) grow(bounds.b.y, s, d);
    TPoint minLim, maxLim;
    SizeLimits(minLim, maxLim);
    bounds.b.x = bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, minLim.x, std::max(minLim.x, maxLim.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, minLim.y, std::max(minLim.y, maxLim.y));
}

void TView::SizeLimits(TPoint& min, TPoint& max) {
    min = {0, 0};
    if (owner) max = owner->size;
    else max = {INT_MAX, INT_MAX};
}

uint16_t TView::Execute() { return cmCancel; }

void TView::EndModal(uint16_t command) {
    TView* p = TopView();
    // Passes the request up to the modal view, which must override this to act on it. The test
    // against this keeps a modal view without an override from calling itself endlessly.
    if (p && p != this) p->EndModal(command);
}

void TView::EventError(TEvent& event) {
    if (owner) owner->EventError(event);
}

void TView::GetEvent(TEvent& event) {
    if (owner) owner->GetEvent(event);
    else event.what = evNothing;
}

void TView::PutEvent(const TEvent& event) {
    if (owner) owner->PutEvent(event);
}

bool TView::EventWaiting() { return owner ? owner->EventWaiting() : false; }

TRect TView::GetBounds() const { return TRect(origin, origin + size); }
TRect TView::GetExtent() const { return TRect(0, 0, size.x, size.y); }

TRect TView::GetClipRect() const {
    // Starts in the owner's coordinates; each round cuts to that owner and moves one level out. A
    // view at column 5, 10 wide, in a top-level owner 12 wide at column 20 goes from 5..15 to
    // 5..12 to 25..32, and the last step takes off its global column 25, giving 0..7.
    TRect clip = GetBounds();
    const TView* p = this;
    while (p->owner) {
        TRect ownerExtent = p->owner->GetExtent();
        clip.Intersect(ownerExtent);
        clip.Move(p->owner->origin.x, p->owner->origin.y);
        p = p->owner;
    }
    TPoint g = MakeGlobal({0, 0});
    clip.Move(-g.x, -g.y);
    return clip;
}

void TView::Locate(TRect bounds) {
    TPoint minLim, maxLim;
    SizeLimits(minLim, maxLim);
    // The top left corner stays and the size gives way. std::clamp needs its limits in order, so
    // the upper one is raised if necessary: a minimum of 16 in an owner 10 wide gives 16.
    bounds.b.x = bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, minLim.x, std::max(minLim.x, maxLim.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, minLim.y, std::max(minLim.y, maxLim.y));
    if (bounds == GetBounds()) return;
    ChangeBounds(bounds);
}

void TView::MoveTo(int x, int y) { Locate(TRect(x, y, x + size.x, y + size.y)); }
void TView::GrowTo(int x, int y) { Locate(TRect(origin.x, origin.y, origin.x + x, origin.y + y)); }

void TView::Moved() {
    if (owner && (state & sfVisible)) TExposure::Invalidate();
}

TPoint TView::MakeGlobal(TPoint p) const {
    for (const TView* v = this; v; v = v->owner) p = p + v->origin;
    return p;
}

TPoint TView::MakeLocal(TPoint p) const {
    for (const TView* v = this; v; v = v->owner) p = p - v->origin;
    return p;
}

bool TView::MouseInView(TPoint where) const { return GetExtent().Contains(MakeLocal(where)); }

bool TView::ContainsMouse(const TEvent& event) const { return (state & sfVisible) && MouseInView(event.mouse.where); }

void TView::Show() {
    if (!(state & sfVisible)) SetState(sfVisible, true);
}
void TView::Hide() {
    if (state & sfVisible) SetState(sfVisible, false);
}

void TView::Select() {
    if (!(options & ofSelectable)) return;
    if (options & ofTopSelect) MakeFirst();
    else if (owner) owner->SetCurrent(this);
}

void TView::Focus() {
    if (owner) owner->Focus();
    Select();
}

void TView::MakeFirst() {
    if (!owner) return;
    owner->MoveToTop(this);
}

void TView::PutInFrontOf(TView* target) {
    if (!owner) return;
    owner->MoveBefore(this, target);
}

void TView::BlockCursor() { SetState(sfCursorIns, true); }
void TView::NormalCursor() { SetState(sfCursorIns, false); }
void TView::ShowCursor() { SetState(sfCursorVis, true); }
void TView::HideCursor() { SetState(sfCursorVis, false); }
void TView::SetCursor(int x, int y) { cursor = {x, y}; }

TView* TView::TopView() {
    if (TView* top = ModalTop()) return top;
    TView* p = this;
    while (p && !(p->state & sfModal)) p = p->owner;
    return p;
}

void TView::DrawView() {
    for (TGroup* g = owner; g; g = g->owner) {
        // One locked group anywhere above puts the drawing off; the nearest one notes that a
        // redraw is due.
        if (g->Locked()) {
            g->redrawPending = true;
            return;
        }
    }
    if (Exposed()) Draw();
}

bool TView::Exposed() const {
    if (!(state & sfExposed)) return false;
    for (const TView* v = this; v; v = v->owner)
        if (!(v->state & sfVisible)) return false;
    TRect clip = GetClipRect();
    TPoint g = MakeGlobal({0, 0});
    for (int y = clip.a.y; y < clip.b.y; ++y)
        for (int x = clip.a.x; x < clip.b.x; ++x)
            if (TExposure::ShowsPartOf(this, g.x + x, g.y + y)) return true;
    return false;
}

uint16_t TView::GetColor(uint16_t color) const {
    uint16_t result = MapColor(uint8_t(color));
    // Two indexes travel in one value: 0x0201 puts index 1's attribute in the low byte and index
    // 2's in the high byte. A high byte of 0 stays 0.
    if (color >> 8) result = uint16_t(result | MapColor(uint8_t(color >> 8)) << 8);
    return result;
}

uint8_t TView::MapColor(uint8_t color) const {
    if (color == 0) return errorAttr;
    // Each palette turns the index into one for the next palette further out, counting from 1:
    // index 3 reads p[2], and if that holds 10, the next palette is read at p[9]. Views with an
    // empty palette are passed over, and the last value found is the attribute.
    for (const TView* cur = this; cur; cur = cur->owner) {
        const TPalette& p = cur->GetPalette();
        if (p.empty()) continue;
        if (color > p.size()) return errorAttr;
        color = uint8_t(p[color - 1]);
        if (color == 0) return errorAttr;
    }
    return color;
}

void TView::WriteCells(int x, int y, int w, const TScreenCell* cells) {
    if (!(state & sfExposed)) return;
    TRect clip = GetClipRect();
    if (y < clip.a.y || y >= clip.b.y) return;
    TPoint g = MakeGlobal({0, 0});
    TScreen& screen = TheScreen();
    for (int i = 0; i < w; ++i) {
        int lx = x + i;
        if (lx < clip.a.x || lx >= clip.b.x) continue;
        int gx = g.x + lx, gy = g.y + y;
        if (gx < 0 || gy < 0 || gx >= screen.Width() || gy >= screen.Height()) continue;
        if (!TExposure::Owns(this, gx, gy)) continue;
        TScreenCell c = cells[i];
        if (TExposure::ShadowAt(gx, gy)) c.attr = shadowAttr;
        screen.Set(gx, gy, c);
    }
}

void TView::WriteBuf(int x, int y, int w, int h, const TDrawBuffer& buf) {
    w = std::min<int>(w, int(buf.Size()));
    for (int row = 0; row < h; ++row) {
        // Rows lie one after another, w cells each. With 20 cells and w = 8 they start at 0 and 8;
        // a third would need 24 cells, so the loop stops.
        size_t offset = size_t(row) * size_t(w);
        if (offset + size_t(w) > buf.Size()) break;
        WriteCells(x, y + row, w, buf.Data() + offset);
    }
}

void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf) {
    w = std::min<int>(w, int(buf.Size()));
    for (int row = 0; row < h; ++row) WriteCells(x, y + row, w, buf.Data());
}

void TView::WriteChar(int x, int y, char32_t ch, uint8_t color, int count) {
    if (count <= 0) return;
    TDrawBuffer b(count);
    b.MoveChar(0, ch, MapColor(color), count);
    WriteCells(x, y, count, b.Data());
}

void TView::WriteStr(int x, int y, std::string_view s, uint8_t color) {
    // No character takes more cells than it has UTF-8 bytes, so the byte count is room enough; the
    // 1 covers empty text.
    TDrawBuffer b(std::max<size_t>(1, s.size()));
    size_t n = b.MoveStr(0, s, MapColor(color));
    WriteCells(x, y, int(n), b.Data());
}

void TView::ClearEvent(TEvent& event) {
    event.what = evNothing;
    // Leaves the handler's address as the answer that Message returns. This overwrites the
    // sender's pointer, so read infoPtr before clearing.
    event.message.infoPtr = this;
}

bool TView::MouseEvent(TEvent& event, uint16_t mask) {
    // Waits for an event in mask (true) or the button's release (false). Events of other kinds are
    // read and dropped meanwhile.
    do {
        GetEvent(event);
        if (EndOfRunsRequested()) {
            // The program is ending: the button counts as let go outside
            // every view, so what it held does nothing.
            event = TEvent{};
            event.mouse.where = {-1, -1};
            return false;
        }
    } while (!(event.what & (mask | evMouseUp)));
    return event.what != evMouseUp;
}

// Gives back a key, or nothing once the program is ending.
void TView::KeyEvent(TEvent& event) {
    do {
        GetEvent(event);
    } while (event.what != evKeyDown && !EndOfRunsRequested());
}

static void MoveGrow(TView* v, TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize, uint8_t mode) {
    // The size is settled first, as the position limits depend on it. At least one cell stays
    // inside: for limits 0..80 and a width of 20, p.x may run from -19 to 79, while dmLimitLoX
    // raises the low end to 0 and dmLimitHiX lowers the high end to 60.
    s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
    s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
    p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
    p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
    if (mode & dmLimitLoX) p.x = std::max(p.x, limits.a.x);
    if (mode & dmLimitLoY) p.y = std::max(p.y, limits.a.y);
    if (mode & dmLimitHiX) p.x = std::min(p.x, limits.b.x - s.x);
    if (mode & dmLimitHiY) p.y = std::min(p.y, limits.b.y - s.y);
    v->Locate(TRect(p, p + s));
}

void TView::DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize) {
    SetState(sfDragging, true);
    if (event.what == evMouseDown) {
        if (mode & dmDragMove) {
            // Keeps the distance from pointer to origin, so the view does not jump to the pointer.
            // The mouse place is global and origin is not, but the difference holds while the
            // owners stay put.
            TPoint p = origin - event.mouse.where;
            do {
                TPoint where = event.mouse.where + p;
                MoveGrow(this, where, size, limits, minSize, maxSize, mode);
            } while (MouseEvent(event, evMouseMove));
        } else {
            // The same for the size: a view 30 wide, grabbed at column 50, gives -20, so a pointer
            // at 55 makes it 35 wide.
            TPoint p = size - event.mouse.where;
            do {
                TPoint s = event.mouse.where + p;
                MoveGrow(this, origin, s, limits, minSize, maxSize, mode);
            } while (MouseEvent(event, evMouseMove));
        }
    } else {
        // Kept so that Esc, or the end of the program, can put the view back.
        TRect saved = GetBounds();
        for (;;) {
            TPoint p = origin, s = size;
            KeyEvent(event);
            if (event.what != evKeyDown) {
                Locate(saved);
                break;
            }
            bool grow = (event.keyDown.shift & kbShift) && (mode & dmDragGrow);
            switch (event.keyDown.keyCode & 0xFF00) {
            case kbLeft:
                if (grow) --s.x;
                else --p.x;
                break;
            case kbRight:
                if (grow) ++s.x;
                else ++p.x;
                break;
            case kbUp:
                if (grow) --s.y;
                else --p.y;
                break;
            case kbDown:
                if (grow) ++s.y;
                else ++p.y;
                break;
            case kbHome:
                p.x = limits.a.x;
                break;
            case kbEnd:
                p.x = limits.b.x - s.x;
                break;
            case kbPgUp:
                p.y = limits.a.y;
                break;
            case kbPgDn:
                p.y = limits.b.y - s.y;
                break;
            default:
                break;
            }
            if (event.keyDown.keyCode == kbEnter) break;
            if (event.keyDown.keyCode == kbEsc) {
                Locate(saved);
                break;
            }
            // Without dmDragMove the keys must not shift the view, so only a change of s is left
            // to apply.
            if (!(mode & dmDragMove)) p = origin;
            MoveGrow(this, p, s, limits, minSize, maxSize, mode);
        }
    }
    SetState(sfDragging, false);
}

// The comparison comes first because bitset::test throws for a number outside the set.
bool TView::CommandEnabled(uint16_t command) { return command > 255 || CommandSet().test(command); }

void TView::EnableCommand(uint16_t command) {
    if (command > 255 || CommandSet().test(command)) return;
    CommandSet().set(command);
    commandSetChanged = true;
}

TCommandSet TView::GetCommands() { return CommandSet(); }

void TView::SetCommands(const TCommandSet& commands) {
    if (CommandSet() == commands) return;
    CommandSet() = commands;
    commandSetChanged = true;
}

void TView::ResetCommands() {
    CommandSet() = InitialCommands();
    commandSetChanged = false;
}

void TView::DisableCommand(uint16_t command) {
    if (command > 255 || !CommandSet().test(command)) return;
    CommandSet().reset(command);
    commandSetChanged = true;
}

void* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr) {
    if (!receiver) return nullptr;
    TEvent e;
    e.what = what;
    e.message.command = command;
    e.message.infoPtr = infoPtr;
    receiver->HandleEvent(e);
    // A handler that acts on the event but does not clear it still gives null.
    return e.what == evNothing ? e.message.infoPtr : nullptr;
}
