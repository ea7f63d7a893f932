#pragma once
#include <cstdint>
#include "toolkit/event.h"
#include "toolkit/palette.h"
#include "toolkit/screen.h"

// What each flush cost, so benchmarks and tests can see an update's price.
struct TFlushCounters {
    uint64_t flushes = 0;
    uint64_t cellsChanged = 0;  // cells sent in all flushes
    uint64_t bytesWritten = 0;  // bytes sent to the terminal in all flushes
    uint64_t lastCellsChanged = 0;
    uint64_t lastBytesWritten = 0;
};

// The toolkit's window on a terminal: it shows the in-memory screen, turns
// the terminal's input into PC key codes and mouse events, and sleeps until
// input arrives.
class TDriver {
public:
    virtual ~TDriver() = default;
    virtual TPoint Size() = 0;
    virtual TAppPaletteKind PaletteKind() = 0;
    // Sends the cells that changed since the last flush, and the cursor.
    // While an earlier update is still on its way to the terminal nothing
    // new is sent: the changes stay marked on the screen for a later flush.
    virtual void Flush(TScreen& screen) = 0;
    // An update is still on its way; the driver's wait wakes when the
    // terminal takes more of it.
    virtual bool OutputPending() { return false; }
    // A waiting input event, without waiting for one.
    virtual bool PollEvent(TEvent& event) = 0;
    // True when the terminal changed its size; newSize is the new size.
    virtual bool TakeResize(TPoint& newSize) = 0;
    // Sleeps until input arrives or timeoutMs pass.
    virtual void Wait(int timeoutMs) = 0;
    // Gives the terminal back in its normal state (for a shell) and takes it again.
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
    virtual void Bell() {}
    // The signal that asked the program to end (a termination request or a
    // hang-up), or 0 while none has.
    virtual int EndSignal() { return 0; }
    TFlushCounters counters;
};
