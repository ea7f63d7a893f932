#pragma once
#include <cstdio>
#include <map>
#include <string>
#include <termios.h>
#include <vector>
#include "host/file_holders.h"
#include "toolkit/driver/driver.h"
#include "toolkit/driver/terminal_input.h"
#include "toolkit/driver/terminal_style.h"

struct screen;  // the curses screen

// The real terminal, through ncursesw. Curses composes the output into a
// memory file that the driver forwards to the terminal after each update,
// so the counters hold exactly the bytes the terminal received. The driver
// reads the keyboard and the mouse itself, byte by byte, and sleeps in the
// program's one wait (the terminal and a signal pipe are its sources).
// Only one exists at a time; it puts the terminal back when it ends, at
// exit, and when a signal ends or stops the program.
class TTerminalDriver : public TDriver {
public:
    // Throws std::runtime_error when standard input and output are not a
    // terminal, or the terminal type is not set, unknown or cannot move the
    // cursor.
    TTerminalDriver();
    ~TTerminalDriver() override;
    TTerminalDriver(const TTerminalDriver&) = delete;
    TTerminalDriver& operator=(const TTerminalDriver&) = delete;

    TPoint Size() override;
    TAppPaletteKind PaletteKind() override;
    void Flush(TScreen& screen) override;
    bool PollEvent(TEvent& event) override;
    bool TakeResize(TPoint& newSize) override;
    void Wait(int timeoutMs) override;
    void Suspend() override;
    void Resume() override;
    void Bell() override;
    int EndSignal() override;

    // Puts the terminal back for good (the destructor and exit do this).
    void Restore();

private:
    void ProcessSignals();
    void UpdateSize();
    void ReadInput();
    void DrawCell(int x, int y, const TScreenCell& cell, bool wide);
    uint64_t FlushRow(const TScreen& screen, int y, int w, bool all);
    std::vector<bool> redraw;  // the cells of the row being flushed that are drawn
    short PairFor(short fg, short bg);
    void SetCursorShape(int shape);
    void Repaint();
    void Emit(const std::string& bytes);
    size_t Forward();
    void Discard();

    struct screen* term = nullptr;
    TUniqueFile output;
    int outputFd = -1;
    termios normalModes{}, rawModes{};
    bool utf8 = true;
    bool noColor = false;
    int colours = 0;
    TColourMode colourMode = TColourMode::none;
    std::string enterSequence, leaveSequence, blockCursor, normalCursor;
    TTerminalInput input;
    bool inputGone = false;
    std::vector<TScreenCell> shown;  // what the terminal shows now
    int shownWidth = 0, shownHeight = 0;
    bool stale = true;    // shown is not to be trusted: send everything
    TPoint cursorAt;      // where the last flush put the cursor
    int cursorShape = 0;  // 0 hidden, 1 normal, 2 block: what the screen asks for
    int sentShape = -1;   // what the terminal was last told; -1 unknown
    bool resizePending = false;
    bool suspended = false;
    std::map<int, short> pairs;
    short nextPair = 1;
};
