#include "toolkit/driver/terminal.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include "host/wait_set.h"
#include "toolkit/driver/terminal_signals.h"

namespace {
// Press, release and drag reports in SGR form; Alt sends Esc first.
const char mouseOn[] = "\033[?1000h\033[?1002h\033[?1006h\033[?1036h";
const char mouseOff[] = "\033[?1006l\033[?1002l\033[?1000l\033[?1036l";
// CAN ends an escape sequence that a signal may have cut short, so the
// sequence that puts the terminal back is read as it is.
const char cancelSequence[] = "\030";
// Before the terminal is given back, what waits for it may take this long
// to go without the terminal taking any of it; a terminal that reads
// nothing for longer may never read again.
constexpr int finishQuietMs = 3000;
// A terminal whose size cannot be read counts as the classic one.
constexpr int defaultCols = 80, defaultLines = 24;

TTerminalDriver* current = nullptr;

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Every key reaches the program as it is typed: no line editing, no echo,
// no signals from Ctrl-C or Ctrl-Z, no flow control, CR stays CR. Output
// keeps its processing except that LF no longer adds CR.
termios RawModes(termios t) {
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK | INPCK);
    t.c_oflag &= ~tcflag_t(ONLCR);
    t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag = (t.c_cflag & ~tcflag_t(CSIZE | PARENB)) | CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

void RestoreAtExit() {
    if (current) current->Restore();
}
}

TTerminalDriver::TTerminalDriver() {
    if (current) throw std::runtime_error("the terminal is already in use");
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        throw std::runtime_error("Vornel needs a terminal for its input and output");
    // Only the character set comes from the locale: numbers in the files
    // the program writes keep their decimal point.
    setlocale(LC_CTYPE, "");
    utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    input = TTerminalInput(utf8);
    noColor = std::getenv("NO_COLOR") != nullptr;
    const char* type = std::getenv("TERM");
    std::string typeName = type ? type : "";
    if (typeName.empty()) throw std::runtime_error("TERM is not set; set it to your terminal's type");
    if (!TTerminalCaps::Load(typeName, caps))
        throw std::runtime_error("unknown terminal type \"" + typeName + "\"; set TERM");
    // Every view is drawn at its own place on the screen: a terminal that
    // cannot move its cursor would show one garbled line.
    if (caps.cup.empty())
        throw std::runtime_error("the terminal type \"" + typeName +
                                 "\" has no cursor addressing; set TERM to a terminal that has it");
    colours = caps.colours;
    if (caps.setaf.empty() && caps.setf.empty()) colours = std::min(colours, 0);
    colourMode = ColourModeFor(noColor, colours);
    output = std::make_unique<TTerminalOutput>(caps, utf8, colourMode);
    tcgetattr(STDIN_FILENO, &normalModes);
    rawModes = RawModes(normalModes);

    TerminalSignals::Install(&normalModes, &rawModes);
    stream.Open(STDOUT_FILENO);
    TerminalSignals::SetOutput(stream.Fd(), finishQuietMs);
    current = this;
    active = true;
    static bool atExitSet = false;
    if (!atExitSet) atExitSet = (std::atexit(RestoreAtExit) == 0);

    enterSequence = caps.smcup + caps.smkx + caps.enacs + mouseOn;
    resetSequence = mouseOff;
    // The terminal's own cursor shape comes back when the program leaves.
    if (!caps.cursorStyle.empty() && !caps.cursorStyleReset.empty()) resetSequence += caps.cursorStyleReset;
    resetSequence += caps.sgr0 + caps.cnorm + caps.rmkx;
    resetSequence += caps.rmcup.empty() ? std::string("\r\n") : caps.rmcup;
    TerminalSignals::SetResetSequence(cancelSequence + resetSequence);

    tcsetattr(STDIN_FILENO, TCSADRAIN, &rawModes);
    termios shown{};
    output->AllowLineFeeds(tcgetattr(STDOUT_FILENO, &shown) == 0 &&
                           !((shown.c_oflag & OPOST) && (shown.c_oflag & (ONLCR | ONLRET | OCRNL))));
    UpdateSize();
    Emit(enterSequence);
    TWaitSet::Instance().Add(STDIN_FILENO);
    if (TerminalSignals::WakeFd() >= 0) TWaitSet::Instance().Add(TerminalSignals::WakeFd(), true);
    resizePending = false;
}

TTerminalDriver::~TTerminalDriver() { Restore(); }

void TTerminalDriver::Restore() {
    if (!active) return;
    if (!suspended) {
        SendReset();
        tcsetattr(STDIN_FILENO, TCSADRAIN, &normalModes);
    }
    TWaitSet::Instance().Remove(STDIN_FILENO);
    if (TerminalSignals::WakeFd() >= 0) TWaitSet::Instance().Remove(TerminalSignals::WakeFd());
    TWaitSet::Instance().WatchWritable(stream.Fd(), false);
    TerminalSignals::Uninstall();
    stream.Close();
    active = false;
    current = nullptr;
}

void TTerminalDriver::PumpOutput() {
    stream.Pump();
    TWaitSet::Instance().WatchWritable(stream.Fd(), stream.Pending());
}

void TTerminalDriver::Emit(const std::string& bytes) {
    stream.Send(bytes);
    TWaitSet::Instance().WatchWritable(stream.Fd(), stream.Pending());
}

void TTerminalDriver::FinishOutput() {
    stream.Finish(finishQuietMs);
    TWaitSet::Instance().WatchWritable(stream.Fd(), false);
}

// What waits goes first. A terminal that took none of it for a while may
// read again later (a stalled connection that recovers, a terminal window
// paused): what it has not taken of the update is dropped, so that the
// sequence that gives it back fits where it waited, and a CAN first ends a
// sequence that the dropped bytes cut short.
void TTerminalDriver::SendReset() {
    if (stream.Finish(finishQuietMs)) {
        stream.Send(resetSequence);
    } else {
        stream.Discard();
        tcflush(stream.Fd(), TCOFLUSH);
        stream.Send(cancelSequence + resetSequence);
    }
    FinishOutput();
}

void TTerminalDriver::UpdateSize() {
    winsize ws{};
    int c = defaultCols, l = defaultLines;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        c = ws.ws_col;
        l = ws.ws_row;
    } else if (cols > 0) {
        return;
    }
    if (c == cols && l == lines) return;
    cols = c;
    lines = l;
    output->SetSize(cols, lines);
    resizePending = true;
}

void TTerminalDriver::ProcessSignals() {
    if (!active) return;
    if (TerminalSignals::TakeResize()) UpdateSize();
    if (TerminalSignals::TakeContinue() && !suspended) {
        // Back from a stop: the terminal was given back while the program
        // stood still, after whatever part of an update it had taken; take
        // it again and show everything.
        stream.Discard();
        Emit(enterSequence);
        UpdateSize();
        Repaint();
    }
}

TPoint TTerminalDriver::Size() {
    ProcessSignals();
    return {cols, lines};
}

TAppPaletteKind TTerminalDriver::PaletteKind() { return PaletteKindFor(noColor, colours); }

bool TTerminalDriver::TakeResize(TPoint& newSize) {
    ProcessSignals();
    if (!resizePending) return false;
    resizePending = false;
    newSize = {cols, lines};
    return true;
}

void TTerminalDriver::Flush(TScreen& screen) {
    ProcessSignals();
    if (suspended || !active) return;
    PumpOutput();
    // The update before is still on its way: what changed since stays
    // marked on the screen and goes out, as one update, after it.
    if (stream.Pending()) return;
    frame.clear();
    uint64_t changed = output->Frame(screen, frame);
    Emit(frame);
    ++counters.flushes;
    counters.cellsChanged += changed;
    counters.lastCellsChanged = changed;
    counters.bytesWritten += frame.size();
    counters.lastBytesWritten = frame.size();
    screen.ClearDirty();
}

bool TTerminalDriver::OutputPending() { return stream.Pending(); }

void TTerminalDriver::Repaint() {
    frame.clear();
    output->Repaint(frame);
    Emit(frame);
}

void TTerminalDriver::ReadInput() {
    if (inputGone || suspended) return;
    // Right after a wait that found the terminal silent there is nothing
    // to read: what comes later ends the next wait at once.
    if (inputQuiet) {
        inputQuiet = false;
        return;
    }
    uint8_t buffer[256];
    // A hung-up terminal reports POLLHUP without POLLIN; reading then tells EOF.
    auto readable = [] {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        return poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR));
    };
    while (readable()) {
        ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            // The terminal is gone: end as a hang-up ends the program. If
            // hang-ups are ignored, carry on without input rather than spin.
            inputGone = true;
            TWaitSet::Instance().Remove(STDIN_FILENO);
            TerminalSignals::RequestEnd(SIGHUP);
            return;
        }
        input.Feed(std::string_view(reinterpret_cast<char*>(buffer), size_t(n)), NowMs());
    }
}

bool TTerminalDriver::PollEvent(TEvent& event) {
    ProcessSignals();
    ReadInput();
    input.Expire(NowMs());
    return input.Pop(event);
}

void TTerminalDriver::Wait(int timeoutMs) {
    ProcessSignals();
    if (!input.Empty() || resizePending) return;
    int deadline = input.MillisecondsToDeadline(NowMs());
    if (deadline >= 0) timeoutMs = timeoutMs < 0 ? deadline : std::min(timeoutMs, deadline);
    TWaitSet::Instance().Wait(timeoutMs);
    inputQuiet = !inputGone && !suspended && !TWaitSet::Instance().WasReady(STDIN_FILENO);
    PumpOutput();
}

void TTerminalDriver::Suspend() {
    if (suspended || !active) return;
    SendReset();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &normalModes);
    TerminalSignals::SetActive(false);
    TWaitSet::Instance().Remove(STDIN_FILENO);
    suspended = true;
    output->Invalidate();
}

void TTerminalDriver::Resume() {
    if (!suspended || !active) return;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &rawModes);
    TerminalSignals::SetActive(true);
    if (!inputGone) TWaitSet::Instance().Add(STDIN_FILENO);
    suspended = false;
    Emit(enterSequence);
    UpdateSize();
    // Everything is sent again now, from the copy of what was shown: the
    // program's next flush may find nothing changed and send nothing.
    Repaint();
}

void TTerminalDriver::Bell() {
    if (suspended || !active) return;
    Emit(caps.bel.empty() ? caps.flash : caps.bel);
}

int TTerminalDriver::EndSignal() { return TerminalSignals::EndSignal(); }
