#define NCURSES_WIDECHAR 1
#include "toolkit/driver/terminal.h"
#include "toolkit/text.h"
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>
#include "host/wait_set.h"
#include "toolkit/driver/terminal_glyph.h"
#include "toolkit/driver/terminal_signals.h"

namespace {
// Press, release and drag reports in SGR form; Alt sends Esc first.
const char mouseOn[] = "\033[?1000h\033[?1002h\033[?1006h\033[?1036h";
const char mouseOff[] = "\033[?1006l\033[?1002l\033[?1000l\033[?1036l";

TTerminalDriver* current = nullptr;

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string Capability(const char* name) {
    char* s = tigetstr(name);
    // tigetstr's own answer for a name that is no string capability.
    if (!s || s == reinterpret_cast<char*>(-1)) return {};  // NOLINT(performance-no-int-to-ptr)
    return s;
}

// Every key reaches the program as it is typed: no line editing, no echo,
// no signals from Ctrl-C or Ctrl-Z, no flow control, CR stays CR. Output
// keeps its processing except that LF no longer adds CR, as curses expects
// when it moves the cursor down with LF.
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
    tcgetattr(STDIN_FILENO, &normalModes);
    rawModes = RawModes(normalModes);

    TUniqueFd memory(memfd_create("vornel-terminal", MFD_CLOEXEC));
    if (memory) output.Reset(fdopen(memory.Get(), "w"));
    if (!output) throw std::runtime_error("no memory for the terminal output");
    // The stream closes the memory file from here on.
    outputFd = memory.Release();
    setvbuf(output.Get(), nullptr, _IONBF, 0);
    // Our handlers go in first, so curses leaves the signals to us.
    TerminalSignals::Install(&normalModes, &rawModes);
    const char* type = std::getenv("TERM");
    std::string typeName = type ? type : "";
    term = typeName.empty() ? nullptr : newterm(typeName.c_str(), output.Get(), stdin);
    if (!term) {
        TerminalSignals::Uninstall();
        throw std::runtime_error(typeName.empty() ? "TERM is not set; set it to your terminal's type"
                                                  : "unknown terminal type \"" + typeName + "\"; set TERM");
    }
    set_term(term);
    // Every view is drawn at its own place on the screen: a terminal that
    // cannot move its cursor would show one garbled line.
    if (Capability("cup").empty()) {
        delscreen(term);
        term = nullptr;
        TerminalSignals::Uninstall();
        throw std::runtime_error("the terminal type \"" + typeName +
                                 "\" has no cursor addressing; set TERM to a terminal that has it");
    }
    current = this;
    static bool atExitSet = false;
    if (!atExitSet) atExitSet = (std::atexit(RestoreAtExit) == 0);

    // Curses writes to the memory file, not to the terminal, so it cannot
    // set the terminal's modes (raw, noecho): the driver does, on the
    // terminal it reads. Curses still needs to know that LF is a bare line
    // feed, and must not stop an update to look for typed keys.
    nonl();
    typeahead(-1);
    keypad(stdscr, TRUE);
    colours = tigetnum("colors");
    colourMode = ColourModeFor(noColor, colours);
    if (colourMode != TColourMode::none && start_color() == OK) {
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        colours = COLORS;
    } else {
        colourMode = TColourMode::none;
    }
    // The PC's cursor is an underline, and a block while typing overwrites;
    // the terminal's own shape comes back when the program leaves.
    std::string shape = Capability("Ss"), ownShape = Capability("Se");
    if (!shape.empty() && !ownShape.empty()) {
        normalCursor = tiparm(shape.c_str(), 4);
        blockCursor = tiparm(shape.c_str(), 2);
    }
    enterSequence = mouseOn;
    leaveSequence = std::string(mouseOff) + (normalCursor.empty() ? "" : ownShape);
    std::string reset = leaveSequence + Capability("sgr0") + Capability("cnorm") + Capability("rmkx");
    std::string rmcup = Capability("rmcup");
    reset += rmcup.empty() ? std::string("\r\n") : rmcup;
    TerminalSignals::SetResetSequence(reset);

    tcsetattr(STDIN_FILENO, TCSADRAIN, &rawModes);
    UpdateSize();
    Emit(enterSequence);
    TWaitSet::Instance().Add(STDIN_FILENO);
    if (TerminalSignals::WakeFd() >= 0) TWaitSet::Instance().Add(TerminalSignals::WakeFd(), true);
    resizePending = false;
}

TTerminalDriver::~TTerminalDriver() { Restore(); }

void TTerminalDriver::Restore() {
    if (!term) return;
    if (!suspended) {
        Emit(leaveSequence);
        endwin();
        Forward();
        tcsetattr(STDIN_FILENO, TCSADRAIN, &normalModes);
    }
    TWaitSet::Instance().Remove(STDIN_FILENO);
    if (TerminalSignals::WakeFd() >= 0) TWaitSet::Instance().Remove(TerminalSignals::WakeFd());
    TerminalSignals::Uninstall();
    delscreen(term);
    term = nullptr;
    output.Reset();
    outputFd = -1;
    current = nullptr;
}

void TTerminalDriver::Emit(const std::string& bytes) {
    fflush(output.Get());
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(outputFd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += size_t(n);
    }
}

size_t TTerminalDriver::Forward() {
    fflush(output.Get());
    off_t end = lseek(outputFd, 0, SEEK_CUR);
    char buffer[8192];
    size_t total = 0;
    for (off_t at = 0; at < end;) {
        ssize_t n = pread(outputFd, buffer, size_t(std::min<off_t>(sizeof buffer, end - at)), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        at += n;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(STDOUT_FILENO, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                done = n;
                break;
            }  // the terminal is gone; keep nothing
            done += w;
            total += size_t(w);
        }
    }
    Discard();
    return total;
}

// Only the bytes before the write position count, so the file keeps its
// pages: truncating would free them and the next update take them anew.
void TTerminalDriver::Discard() {
    fflush(output.Get());
    lseek(outputFd, 0, SEEK_SET);
}

void TTerminalDriver::UpdateSize() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return;
    if (ws.ws_col == COLS && ws.ws_row == LINES) return;
    resize_term(ws.ws_row, ws.ws_col);
    // Curses set the scrolling region for the size it started with and
    // scrolls lines inside it; the region must cover the new size. (This
    // homes the cursor; the full repaint that follows does not rely on it.)
    std::string region = Capability("csr");
    if (!region.empty()) Emit(tiparm(region.c_str(), 0, LINES - 1));
    stale = true;
    resizePending = true;
}

void TTerminalDriver::ProcessSignals() {
    if (!term) return;
    if (TerminalSignals::TakeResize()) UpdateSize();
    if (TerminalSignals::TakeContinue() && !suspended) {
        // Back from a stop: the terminal was given back while the program
        // stood still; take it again and show everything.
        endwin();
        Discard();
        Emit(enterSequence);
        UpdateSize();
        Repaint();
    }
}

TPoint TTerminalDriver::Size() {
    ProcessSignals();
    return {COLS, LINES};
}

TAppPaletteKind TTerminalDriver::PaletteKind() { return PaletteKindFor(noColor, colours); }

bool TTerminalDriver::TakeResize(TPoint& newSize) {
    ProcessSignals();
    if (!resizePending) return false;
    resizePending = false;
    newSize = {COLS, LINES};
    return true;
}

short TTerminalDriver::PairFor(short fg, short bg) {
    if (fg < 0 || (fg == COLOR_WHITE && bg == COLOR_BLACK)) return 0;  // the default pair
    int key = fg * 16 + bg;
    auto it = pairs.find(key);
    if (it != pairs.end()) return it->second;
    if (nextPair >= COLOR_PAIRS || init_pair(nextPair, fg, bg) != OK) return 0;
    pairs[key] = nextPair;
    return nextPair++;
}

void TTerminalDriver::DrawCell(int x, int y, const TScreenCell& cell, bool wide) {
    TCellStyle style = MapAttribute(cell.attr, colourMode);
    attr_t a = A_NORMAL;
    if (style.bold) a |= A_BOLD;
    if (style.blink) a |= A_BLINK;
    if (style.reverse) a |= A_REVERSE;
    if (style.underline) a |= A_UNDERLINE;
    if (style.dim) a |= A_DIM;
    short pair = PairFor(style.fg, style.bg);
    std::u32string chars = CellChars(cell.ch);
    if (chars.empty()) chars.push_back(U' ');  // a wide character's second half without its first
    TGlyph glyph = TerminalGlyph(chars[0], utf8);
    if (glyph.acs) {
        mvwaddch(stdscr, y, x, NCURSES_ACS(glyph.acs) | a | COLOR_PAIR(pair));
        return;
    }
    // The terminal must give the character as many columns as the screen
    // does, or the rest of the row would shift: otherwise it shows as '?'
    // (and a blank for a wide one's second cell).
    int span = wide ? 2 : 1;
    wchar_t text[CCHARW_MAX + 1] = {wchar_t(glyph.ch)};
    size_t n = 1;
    if (utf8 && wcwidth(text[0]) != span) text[0] = L'?';
    else if (utf8)
        for (size_t i = 1; i < chars.size() && n < CCHARW_MAX; ++i)
            if (wcwidth(wchar_t(chars[i])) == 0) text[n++] = wchar_t(chars[i]);
    text[n] = 0;
    cchar_t c;
    setcchar(&c, text, a, pair, nullptr);
    mvwadd_wch(stdscr, y, x, &c);
    if (wide && text[0] == L'?') {
        wchar_t blank[2] = {L' ', 0};
        setcchar(&c, blank, a, pair, nullptr);
        mvwadd_wch(stdscr, y, x + 1, &c);
    }
}

namespace {
bool WideRelated(const TScreenCell& c) { return c.ch == WideCharTail || IsWideCell(c.ch); }
}

// One row: the changed cells, and both halves of a wide character when
// either changes. A wide character is drawn whole from its first cell; a
// half without its other half shows as a blank.
uint64_t TTerminalDriver::FlushRow(const TScreen& screen, int y, int w, bool all) {
    if (!all && !screen.RowDirty(y)) return 0;
    TScreenCell* row = &shown[size_t(y) * size_t(w)];
    redraw.assign(size_t(w), all);
    for (int x = 0; x < w && !all; ++x) {
        const TScreenCell& c = screen.At(x, y);
        if (c == row[x]) continue;
        redraw[size_t(x)] = true;
        if (WideRelated(c) || WideRelated(row[x])) {
            if (x > 0) redraw[size_t(x) - 1] = true;
            if (x + 1 < w) redraw[size_t(x) + 1] = true;
        }
    }
    uint64_t drawn = 0;
    for (int x = 0; x < w; ++x) {
        if (!redraw[size_t(x)]) continue;
        TScreenCell c = row[x] = screen.At(x, y);
        ++drawn;
        bool headBefore = x > 0 && IsWideCell(screen.At(x - 1, y).ch);
        if (c.ch == WideCharTail && headBefore) continue;  // drawn with its first half
        bool whole = IsWideCell(c.ch) && x + 1 < w && screen.At(x + 1, y).ch == WideCharTail;
        if (c.ch == WideCharTail || (IsWideCell(c.ch) && !whole)) c.ch = U' ';
        DrawCell(x, y, c, whole);
    }
    return drawn;
}

void TTerminalDriver::SetCursorShape(int shape) {
    if (shape == sentShape) return;
    if (!blockCursor.empty() && shape) Emit(shape == 2 ? blockCursor : normalCursor);
    curs_set(shape);
    sentShape = shape;
}

void TTerminalDriver::Flush(TScreen& screen) {
    ProcessSignals();
    if (suspended || !term) return;
    int w = std::min(screen.Width(), COLS), h = std::min(screen.Height(), LINES);
    bool all = stale || w != shownWidth || h != shownHeight;
    if (all) {
        // Nothing stale stays outside a screen smaller than the terminal.
        werase(stdscr);
        clearok(curscr, TRUE);
        shown.assign(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), TScreenCell{});
        shownWidth = w;
        shownHeight = h;
        stale = false;
    }
    uint64_t changed = 0;
    for (int y = 0; y < h; ++y) changed += FlushRow(screen, y, w, all);
    bool visible = screen.cursorVisible && screen.cursor.x >= 0 && screen.cursor.y >= 0 && screen.cursor.x < w &&
        screen.cursor.y < h;
    cursorShape = visible ? (screen.cursorInsert ? 2 : 1) : 0;
    cursorAt = visible ? screen.cursor : TPoint{0, 0};
    if (!cursorShape) SetCursorShape(0);  // hidden before the update draws
    wmove(stdscr, cursorAt.y, cursorAt.x);
    wnoutrefresh(stdscr);
    doupdate();
    SetCursorShape(cursorShape);
    size_t bytes = Forward();
    ++counters.flushes;
    counters.cellsChanged += changed;
    counters.lastCellsChanged = changed;
    counters.bytesWritten += bytes;
    counters.lastBytesWritten = bytes;
    screen.ClearDirty();
}

void TTerminalDriver::Repaint() {
    clearok(curscr, TRUE);
    sentShape = -1;
    if (!cursorShape) SetCursorShape(0);
    wmove(stdscr, cursorAt.y, cursorAt.x);
    wrefresh(stdscr);
    SetCursorShape(cursorShape);
    Forward();
}

void TTerminalDriver::ReadInput() {
    if (inputGone || suspended) return;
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
}

void TTerminalDriver::Suspend() {
    if (suspended || !term) return;
    Emit(leaveSequence);
    endwin();
    Forward();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &normalModes);
    TerminalSignals::SetActive(false);
    TWaitSet::Instance().Remove(STDIN_FILENO);
    suspended = true;
    sentShape = -1;
}

void TTerminalDriver::Resume() {
    if (!suspended || !term) return;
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
    if (suspended || !term) return;
    beep();
    Forward();
}

int TTerminalDriver::EndSignal() { return TerminalSignals::EndSignal(); }
