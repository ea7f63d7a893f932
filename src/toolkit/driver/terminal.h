#pragma once
#include <memory>
#include <string>
#include <termios.h>
#include "toolkit/driver/driver.h"
#include "toolkit/driver/terminal_caps.h"
#include "toolkit/driver/terminal_input.h"
#include "toolkit/driver/terminal_output.h"
#include "toolkit/driver/terminal_stream.h"
#include "toolkit/driver/terminal_style.h"

// The real terminal, through the terminal type's terminfo entry. The
// driver composes each update itself in memory (what changed since the
// terminal last showed the screen, see TTerminalOutput) and sends it
// through a descriptor of its own that never blocks (TTerminalStream): a
// terminal that does not read holds up the screen, never the program.
// While an update is still on its way, later changes wait on the screen
// and go out as one update when it has gone. The counters hold the bytes of
// every update. The driver reads the keyboard and the mouse itself, byte by
// byte, and sleeps in the program's one wait (the terminal, a signal pipe
// and, while bytes wait, the terminal's readiness to take them).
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
    bool OutputPending() override;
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
    void Repaint();
    void Emit(const std::string& bytes);
    // Sends what waits and watches the terminal while some still does.
    void PumpOutput();
    // Sends everything that waits before the terminal is given back.
    void FinishOutput();
    // Gives the terminal its own state back, also one that stopped reading.
    void SendReset();

    bool active = false;
    TTerminalCaps caps;
    std::unique_ptr<TTerminalOutput> output;
    TTerminalStream stream;
    termios normalModes{}, rawModes{};
    bool utf8 = true;
    bool noColor = false;
    int colours = 0;
    int cols = 0, lines = 0;
    TColourMode colourMode = TColourMode::none;
    std::string enterSequence, resetSequence;
    TTerminalInput input;
    bool inputGone = false;
    bool inputQuiet = false;  // the last wait found no input
    bool resizePending = false;
    bool suspended = false;
    std::string frame;  // the update being composed
};
