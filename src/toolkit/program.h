#pragma once
#include "toolkit/group.h"

class TDesktop;
class TDriver;
class TStatusLine;

// The application: desktop, menu bar and status line over the whole
// screen, and the event loop. Every event passes GetEvent; when none is
// waiting, the screen is flushed, Idle runs (it never waits), what it drew
// is flushed too, and the program sleeps until input arrives, a source
// wakes it or the next moment that something asked to be woken for comes
// (see host/wake_times.h); then the terminal is asked. What a key or a
// mouse event drew goes to the terminal at once; what only the idle work
// (a tablet, a clock) drew goes at most once per frame time, the last
// change waiting for the end of the frame.
class TProgram : public TGroup {
public:
    explicit TProgram(TDriver& driver);
    ~TProgram() override;

    // Builds desktop, status line and menu bar through the Init virtuals.
    void InitApplication();
    virtual TDesktop* InitDesktop(const TRect& r);
    virtual TStatusLine* InitStatusLine(const TRect& r);
    virtual TView* InitMenuBar(const TRect& r);

    void GetEvent(TEvent& event) override;
    void PutEvent(const TEvent& event) override;
    bool EventWaiting() override;
    // A key press is waiting, for work that runs without the event loop and
    // stops at a key. It stays waiting; mouse events before it are dropped,
    // as nothing serves the mouse meanwhile, and so are keys typed while the
    // terminal is too small.
    bool KeyWaiting();
    // Takes the waiting key press away, when there is one, so that a key
    // that stopped such work does nothing more.
    void DropWaitingKey();
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    void ChangeBounds(const TRect& bounds) override;
    void Draw() override;
    virtual void Idle();
    // Idle has more to do at once (input already received that it has not
    // read yet): the loop then goes round again instead of sleeping.
    virtual bool IdleWorkPending() { return false; }
    virtual void OutOfMemory();
    void Run();
    // A view that memory allowed to build and that is valid, or null (the
    // view is then deleted and, for low memory, OutOfMemory shown).
    TView* ValidView(TView* p);
    // Shows what changed on the terminal now.
    void Flush();
    // The shortest time between two updates of the terminal while only the
    // idle work changes the screen.
    static constexpr int frameMs = 16;
    // Gives the terminal back (for a shell) and takes it again, redrawing all.
    void Suspend();
    void Resume();
    TDriver& Driver() { return *driver; }
    // A mouse button is down now.
    bool MouseButtonsHeld() const { return mouseButtons != 0; }

    static TProgram* application;
    static TDesktop* deskTop;
    static TStatusLine* statusLine;
    static TView* menuBar;
    static TAppPaletteKind appPalette;

    // Whether the program has been asked to end (and, the first time the
    // driver tells so, makes every run end). Work that keeps the event loop
    // waiting (reading a huge file, waiting for a printer) asks it too.
    bool EndAsked();

private:
    void Relayout(TPoint newSize);
    // The terminal is smaller than the program can be shown in.
    bool TooSmall();
    void TrackMouse(TEvent& event);
    bool RunEnding();
    bool TakeEvent(TEvent& event);
    // Flush for the loop: at once after input, else paced.
    void PacedFlush();
    void AwaitFrameEnd();
    // Gets the screen ready to be sent (redrawn where exposure asks, the
    // cursor where the focused view keeps it); false when the terminal is
    // too small and got its notice instead.
    bool PrepareScreen();
    void SendScreen();
    // The event the program put back, if any.
    bool TakePending(TEvent& event);
    TDriver* driver;
    TEvent pending;
    bool havePending = false;
    // The last GetEvent asked the terminal and found nothing.
    bool terminalAsked = false;
    uint8_t mouseButtons = 0;
    TPoint lastMouse;
    uint32_t lastDownTick = 0;
    TPoint lastDownWhere{-1, -1};
    uint32_t lastAutoTick = 0;
    uint32_t repeatFromTick = 0;
    // A key or a mouse event was taken in this pass of the loop: what the
    // pass draws goes to the terminal at once.
    bool inputThisPass = true;
    bool flushedYet = false;
    int64_t lastFlushMs = 0;
};

// The toolkit application adds the window arrangements.
class TApplication : public TProgram {
public:
    using TProgram::TProgram;
    void Tile();
    void Cascade();
};

// The running application has been asked to end (see TProgram::EndAsked);
// false when there is none.
bool ProgramEndAsked();
