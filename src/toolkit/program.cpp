#include "toolkit/program.h"
#include "host/host.h"
#include "toolkit/desktop.h"
#include "toolkit/driver/driver.h"
#include "toolkit/exposure.h"
#include "toolkit/modal.h"
#include "toolkit/statictext.h"
#include "toolkit/statusline.h"
#include "toolkit/text.h"
#include "toolkit/window.h"

TProgram* TProgram::application = nullptr;
TDesktop* TProgram::deskTop = nullptr;
TStatusLine* TProgram::statusLine = nullptr;
TView* TProgram::menuBar = nullptr;
TAppPaletteKind TProgram::appPalette = apColor;

namespace {
constexpr int minScreenWidth = 80, minScreenHeight = 24;
const char* const tooSmallNotice = "Vornel needs a terminal of at least 80 x 24 characters.";
constexpr uint32_t doubleClickTicks = 8;
// A held button repeats only after this long, so that a click on a scroll
// arrow moves one line and a press held still moves on.
constexpr uint32_t repeatDelayTicks = 8;
}

TProgram::TProgram(TDriver& d) : TGroup(TRect(0, 0, 0, 0)), driver(&d) {
    application = this;
    appPalette = driver->PaletteKind();
    TPoint s = driver->Size();
    s.x = std::max(s.x, minScreenWidth);
    s.y = std::max(s.y, minScreenHeight);
    TheScreen().Resize(s.x, s.y);
    size = s;
    state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    options = 0;
    TExposure::SetRoot(this);
    ClearEndOfRuns();
    ClearModalRuns();
}

TProgram::~TProgram() {
    RemoveAll();
    TExposure::SetRoot(nullptr);
    application = nullptr;
    deskTop = nullptr;
    statusLine = nullptr;
    menuBar = nullptr;
}

void TProgram::InitApplication() {
    TRect r = GetExtent();
    if ((deskTop = InitDesktop(TRect(r.a.x, r.a.y + 1, r.b.x, r.b.y - 1)))) Insert(deskTop);
    if ((statusLine = InitStatusLine(TRect(r.a.x, r.b.y - 1, r.b.x, r.b.y)))) Insert(statusLine);
    if ((menuBar = InitMenuBar(TRect(r.a.x, r.a.y, r.b.x, r.a.y + 1)))) Insert(menuBar);
}

TDesktop* TProgram::InitDesktop(const TRect& r) { return new TDesktop(r); }
TStatusLine* TProgram::InitStatusLine(const TRect&) { return nullptr; }
TView* TProgram::InitMenuBar(const TRect&) { return nullptr; }

void TProgram::TrackMouse(TEvent& event) {
    if (!(event.what & evMouse)) return;
    lastMouse = event.mouse.where;
    if (event.what == evMouseDown) {
        mouseButtons = event.mouse.buttons;
        uint32_t now = Host().ticks->Ticks();
        if (!event.mouse.doubleClick && event.mouse.where == lastDownWhere && now - lastDownTick <= doubleClickTicks)
            event.mouse.doubleClick = true;
        lastDownTick = event.mouse.doubleClick ? now - doubleClickTicks - 1 : now;
        lastDownWhere = event.mouse.where;
        lastAutoTick = now;
        repeatFromTick = now + repeatDelayTicks;
    } else if (event.what == evMouseUp) {
        mouseButtons = 0;
    } else {
        event.mouse.buttons = mouseButtons;
    }
}

bool TProgram::TakePending(TEvent& event) {
    if (!havePending) return false;
    event = pending;
    havePending = false;
    return true;
}

// A waiting event: one put back by the program, else one from the terminal.
bool TProgram::TakeEvent(TEvent& event) {
    if (TakePending(event)) return true;
    if (!driver->PollEvent(event)) return false;
    TrackMouse(event);
    return true;
}

bool TProgram::EndAsked() {
    if (!EndOfRunsRequested() && driver->EndSignal()) RequestEndOfRuns();
    return EndOfRunsRequested();
}

bool ProgramEndAsked() { return TProgram::application && TProgram::application->EndAsked(); }

// Once the program is asked to end, no input is taken any more: every run
// finds nothing and ends.
void TProgram::GetEvent(TEvent& event) {
    TPoint newSize;
    event = TEvent{};
    if (EndAsked()) return;
    if (driver->TakeResize(newSize)) Relayout(newSize);
    // The terminal is asked for input once a pass, after the wait: input
    // that comes at any other moment ends the wait at once. Only when the
    // last call returned nothing without asking it is it asked first.
    bool asked = terminalAsked;
    terminalAsked = false;
    if (!(asked ? TakePending(event) : TakeEvent(event))) {
        // What the last event drew is on the terminal before Idle asks its
        // sources, whatever they have to say.
        Flush();
        Idle();
        if (!TakePending(event)) {
            Flush();
            if (!IdleWorkPending()) driver->Wait(Host().ticks->MillisecondsToNextTick());
            if (EndAsked()) return;
            if (driver->TakeResize(newSize)) Relayout(newSize);
            if (!TakeEvent(event)) {
                terminalAsked = true;
                event = TEvent{};
                uint32_t now = Host().ticks->Ticks();
                if (mouseButtons && int32_t(now - repeatFromTick) >= 0 && now != lastAutoTick) {
                    // A button held without moving repeats, as scroll arrows expect.
                    lastAutoTick = now;
                    event.what = evMouseAuto;
                    event.mouse.where = lastMouse;
                    event.mouse.buttons = mouseButtons;
                }
            }
        }
    }
    // The driver may have learnt of a new size while it read the event: the
    // event is handled on the layout the terminal has now.
    if (driver->TakeResize(newSize)) Relayout(newSize);
    if (TooSmall() && (event.what & (evKeyboard | evMouse | evMouseWheel))) {
        // The user cannot see what a key or a click would do: refuse it.
        if (event.what & (evKeyboard | evMouseDown)) driver->Bell();
        event = TEvent{};
    }
    if (statusLine && ((event.what & evKeyDown) || ((event.what & evMouseDown) && FirstThat([&](TView* v) {
                                                                                      return v->ContainsMouse(event);
                                                                                  }) == statusLine)))
        statusLine->HandleEvent(event);
}

void TProgram::PutEvent(const TEvent& event) {
    pending = event;
    havePending = true;
}

bool TProgram::EventWaiting() {
    if (havePending) return true;
    TEvent e;
    if (!driver->PollEvent(e)) return false;
    TrackMouse(e);
    PutEvent(e);
    return true;
}

bool TProgram::KeyWaiting() {
    while (EventWaiting()) {
        if (pending.what == evKeyDown && !TooSmall()) return true;
        // A key typed while the terminal is too small to show the work is
        // refused, as the event loop refuses it.
        if (pending.what == evKeyDown) driver->Bell();
        havePending = false;
    }
    return false;
}

void TProgram::DropWaitingKey() {
    if (KeyWaiting()) havePending = false;
}

void TProgram::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown) {
        char c = GetAltChar(event.keyDown.keyCode);
        if (c >= '1' && c <= '9' && deskTop &&
            Message(deskTop, evBroadcast, cmSelectWindowNum, reinterpret_cast<void*>(intptr_t(c - '0'))))
            ClearEvent(event);
    }
    TGroup::HandleEvent(event);
    if (event.what == evCommand && event.message.command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(event);
    }
}

const TPalette& TProgram::GetPalette() const { return AppPalette(appPalette); }

void TProgram::ChangeBounds(const TRect& bounds) { TGroup::ChangeBounds(bounds); }

void TProgram::Draw() {
    // Cells that no view covers are blank, so nothing stale stays there.
    TScreen& screen = TheScreen();
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x)
            if (TExposure::Owns(this, x, y)) screen.Set(x, y, TScreenCell{});
    TGroup::Draw();
}

void TProgram::Idle() {
    if (statusLine) statusLine->Update();
    if (commandSetChanged) {
        Message(this, evBroadcast, cmCommandSetChanged, nullptr);
        commandSetChanged = false;
    }
}

void TProgram::OutOfMemory() {}

void TProgram::Run() { Execute(); }

TView* TProgram::ValidView(TView* p) {
    if (!p) return nullptr;
    if (Host().memory->LowMemory()) {
        delete p;
        OutOfMemory();
        return nullptr;
    }
    if (!p->Valid(cmValid)) {
        delete p;
        return nullptr;
    }
    return p;
}

bool TProgram::TooSmall() {
    TPoint term = driver->Size();
    return term.x < minScreenWidth || term.y < minScreenHeight;
}

// A terminal too small keeps the last layout until it is large enough again.
void TProgram::Relayout(TPoint newSize) {
    if (newSize.x < minScreenWidth || newSize.y < minScreenHeight) {
        Flush();
        return;
    }
    TheScreen().Resize(newSize.x, newSize.y);
    ChangeBounds(TRect(0, 0, newSize.x, newSize.y));
    if (deskTop) {
        // Windows run by the application itself (the help window) stay over
        // the desktop too.
        deskTop->KeepWindowsInside();
        for (TView* v : Children())
            if (dynamic_cast<TWindow*>(v)) MoveInside(v, deskTop->GetBounds());
    }
    TExposure::Invalidate();
}

void TProgram::Flush() {
    TScreen& screen = TheScreen();
    if (TooSmall()) {
        // Too small to work in: say so in plain words until it grows.
        TPoint term = driver->Size();
        TScreen note;
        note.Resize(std::max(term.x, 1), std::max(term.y, 1));
        std::vector<TTextLine> lines = WrapText(DecodeUtf8(tooSmallNotice), note.Width(), note.Height());
        for (int y = 0; y < int(lines.size()); ++y)
            for (int x = 0; x < int(lines[y].text.size()); ++x) note.Set(x, y, TScreenCell{lines[y].text[x], 0x07});
        driver->Flush(note);
        return;
    }
    if (TExposure::RedrawNeeded()) {
        TExposure::RedrawDone();
        Draw();
    }
    // The cursor is where the focused view keeps it, when that cell shows it.
    TView* v = this;
    while (auto* g = dynamic_cast<TGroup*>(v)) {
        if (!g->Current()) break;
        v = g->Current();
    }
    bool visible = false;
    TPoint at{0, 0};
    if ((v->state & (sfCursorVis | sfFocused)) == (sfCursorVis | sfFocused) && v->GetExtent().Contains(v->cursor)) {
        at = v->MakeGlobal(v->cursor);
        visible = TExposure::Owns(v, at.x, at.y);
    }
    if (visible != screen.cursorVisible || !(at == screen.cursor) ||
        screen.cursorInsert != bool(v->state & sfCursorIns)) {
        screen.cursorVisible = visible;
        screen.cursor = at;
        screen.cursorInsert = v->state & sfCursorIns;
        screen.MarkDirty();
    }
    if (screen.Dirty()) driver->Flush(screen);
}

void TProgram::Suspend() { driver->Suspend(); }

void TProgram::Resume() {
    driver->Resume();
    TExposure::Invalidate();
    Flush();
}

void TApplication::Tile() {
    if (deskTop) deskTop->Tile(deskTop->GetExtent());
}

void TApplication::Cascade() {
    if (deskTop) deskTop->Cascade(deskTop->GetExtent());
}
