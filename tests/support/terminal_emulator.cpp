/*
 * Plays the part of a screen: received bytes become cells, a cursor and attributes that a test can
 * read back. Feed takes one byte at a time and sends it by state: plain bytes go to Ground, which
 * prints them or moves the cursor, while the bytes of a CSI sequence are gathered until its final
 * letter hands them to Csi. Text ends in Print, which stamps a copy of the pen into the grid. The
 * state, the half-read character and the parameters are members, so a sequence may be split
 * between two calls of Feed. Many sequences with no handling here are kept in the unknown list.
 */
#include "support/terminal_emulator.h"
#include <algorithm>
#include "host/utf8.h"
#include "toolkit/char_width.h"
#include "toolkit/text.h"

namespace {
// What the VT100 line-drawing letters show.
std::string LineDrawing(char letter) {
    switch (letter) {
    case 'q':
        return "─";
    case 'x':
        return "│";
    case 'l':
        return "┌";
    case 'k':
        return "┐";
    case 'm':
        return "└";
    case 'j':
        return "┘";
    case 't':
        return "├";
    case 'u':
        return "┤";
    case 'w':
        return "┬";
    case 'v':
        return "┴";
    case 'n':
        return "┼";
    case 'a':
        return "▒";
    case '0':
        return "█";
    default:
        return std::string(1, letter);
    }
}
}

// The grid is stored row by row, so 80 x 25 makes 2000 cells and (3, 2) is cell 163. The cells
// start as blanks in the terminal's own colours.
TTerminalEmulator::TTerminalEmulator(int c, int r, bool atOnce)
    : cols(c), rows(r), cells(size_t(c) * size_t(r)), wrapsAtOnce(atOnce) {}

// The second half of a wide character has empty text and adds nothing, so the string can hold
// fewer characters than the row has columns.
std::string TTerminalEmulator::RowText(int row) const {
    std::string out;
    for (int i = 0; i < cols; ++i) {
        const TCell& c = At(i, row);
        out += c.lineDrawing ? LineDrawing(c.text[0]) : c.text;
    }
    return out;
}

// A parameter left out and one given as 0 both take the fallback: "CSI ; 5 H" arrives as {0, 5}
// and means row 1, column 5.
int TTerminalEmulator::Param(size_t i, int fallback) const {
    return i < params.size() && params[i] > 0 ? params[i] : fallback;
}

// The columns are clamped here, so a caller may pass a count that runs past the margin; the row is
// not, and must lie on the screen. Of the pen just the background reaches the blanks.
void TTerminalEmulator::Erase(int from, int to, int row) {
    TCell blank;
    blank.bg = pen.bg;
    for (int i = std::max(from, 0); i < std::min(to, cols); ++i) cells[CellIndex(i, row)] = blank;
}

// The column stays as it is. On the bottom row the first row's cells are dropped and a blank row
// is added at the end, which keeps the grid's size; the cursor then stays on that row.
void TTerminalEmulator::LineFeed() {
    if (y + 1 < rows) {
        ++y;
        return;
    }
    ++scrolls;
    cells.erase(cells.begin(), cells.begin() + cols);
    cells.resize(size_t(cols) * size_t(rows));
}

void TTerminalEmulator::Print(const std::string& text, int width) {
    if (width == 0) {
        // A combining mark joins the character before the cursor.
        int at = pendingWrap ? x : x - 1;
        // With a wrap pending the cursor still stands on the character last printed, so x itself
        // is meant, otherwise x - 1. At column 0 with no wrap pending there is nothing to join and
        // the mark is dropped.
        if (at >= 0) {
            TCell& c = cells[CellIndex(at, y)];
            // Empty text is a wide character's second half; the mark belongs to the first half,
            // one cell to the left.
            if (c.text.empty() && at > 0) cells[CellIndex(at - 1, y)].text += text;
            else c.text += text;
        }
        return;
    }
    // A wide character needs two cells, so in the last column it wraps as if the margin had been
    // reached already.
    if (pendingWrap || (width == 2 && x == cols - 1)) {
        if (autowrap) {
            x = 0;
            LineFeed();
        }
        pendingWrap = false;
    }
    TCell c = pen;
    c.text = text;
    // The line-drawing set replaces just the range from '_' to '~'; digits and capitals keep their
    // look while it is on. The letter is stored as it came and translated in RowText.
    c.lineDrawing = lineDrawingSet && text.size() == 1 && text[0] >= '_' && text[0] <= '~';
    cells[CellIndex(x, y)] = c;
    // With autowrap off a wide character can land in the last column, where there is no cell for
    // its second half.
    if (width == 2 && x + 1 < cols) {
        TCell tail = pen;
        tail.text.clear();
        cells[CellIndex(x + 1, y)] = tail;
    }
    // Kept for the repeat sequence. A combining mark returns before this point, so a repeat gives
    // the character without its mark.
    lastPrinted = text;
    lastWidth = width;
    x += width;
    // The line feed comes right after the write, so filling the bottom-right cell scrolls here,
    // while in the other mode it does not.
    if (x >= cols && wrapsAtOnce && autowrap) {
        x = 0;
        LineFeed();
    } else if (x >= cols) {
        // On 80 columns a character printed at 79 makes x 80; it goes back to 79 and the wrap
        // waits. Without autowrap the next character overwrites that cell.
        x = cols - 1;
        pendingWrap = autowrap;
    }
}

// The parameters apply from left to right, so in "0;1;31" the reset comes first and does not undo
// the bold and the red.
void TTerminalEmulator::Sgr() {
    if (params.empty()) params.push_back(0);
    for (size_t i = 0; i < params.size(); ++i) {
        int p = params[i];
        if (p == 0) {
            pen = TCell{};
        } else if (p == 1) {
            pen.bold = true;
        } else if (p == 2) {
            pen.dim = true;
        } else if (p == 4) {
            pen.underline = true;
        } else if (p == 5) {
            pen.blink = true;
        } else if (p == 7) {
            pen.reverse = true;
        } else if (p == 22) {
            // Code 22 is the one way back from both bold and dim, short of a full reset.
            pen.bold = pen.dim = false;
        } else if (p == 24) {
            pen.underline = false;
        } else if (p == 25) {
            pen.blink = false;
        } else if (p == 27) {
            pen.reverse = false;
        } else if (p >= 30 && p <= 37) {
            pen.fg = short(p - 30);
        } else if (p == 39) {
            pen.fg = -1;
        } else if (p >= 40 && p <= 47) {
            pen.bg = short(p - 40);
        } else if (p == 49) {
            pen.bg = -1;
        } else if (p >= 90 && p <= 97) {
            // The bright colours follow the eight plain ones: 90 becomes 8 and 97 becomes 15.
            pen.fg = short(p - 90 + 8);
        } else if (p >= 100 && p <= 107) {
            pen.bg = short(p - 100 + 8);
        } else if ((p == 38 || p == 48) && i + 2 < params.size() && params[i + 1] == 5) {
            (p == 38 ? pen.fg : pen.bg) = short(params[i + 2]);
            // "38;5;12" uses three parameters: these two are skipped here and the loop steps over
            // the 38.
            i += 2;
        } else {
            unknown.push_back(sequence);
        }
    }
}

void TTerminalEmulator::Csi(char final) {
    bool privateMode = privateMarks == "?";
    if (!privateMarks.empty() && !privateMode) {
        unknown.push_back(sequence);
        return;
    }
    if (!intermediates.empty()) {
        // Only the cursor's shape (Ps SP q) comes with an intermediate.
        if (intermediates != " " || final != 'q') unknown.push_back(sequence);
        return;
    }
    // The repeat goes through Print, which must still see the pending wrap to carry on in the next
    // row.
    if (final != 'b') pendingWrap = false;
    switch (final) {
    case 'H':
    case 'f':
        // Positions arrive counted from 1 and are held from 0. Row 100 on a screen of 25 becomes
        // 24, so the cursor cannot leave the grid.
        y = std::min(Param(0, 1), rows) - 1;
        x = std::min(Param(1, 1), cols) - 1;
        break;
    case 'G':
        x = std::min(Param(0, 1), cols) - 1;
        break;
    case 'd':
        y = std::min(Param(0, 1), rows) - 1;
        break;
    case 'C':
        x = std::min(x + Param(0, 1), cols - 1);
        break;
    case 'D':
        x = std::max(x - Param(0, 1), 0);
        break;
    case 'A':
        y = std::max(y - Param(0, 1), 0);
        break;
    case 'B':
        y = std::min(y + Param(0, 1), rows - 1);
        break;
    case 'X':
        Erase(x, x + Param(0, 1), y);
        break;
    case 'K':
        // The cursor's own cell is erased in both directions: mode 0 starts at x, and mode 1 ends
        // at x + 1, which Erase leaves out.
        if (Param(0, 0) == 0) Erase(x, cols, y);
        else if (Param(0, 0) == 1) Erase(0, x + 1, y);
        else Erase(0, cols, y);
        break;
    case 'J':
        if (Param(0, 0) == 2) {
            for (int r = 0; r < rows; ++r) Erase(0, cols, r);
        } else if (Param(0, 0) == 0) {
            Erase(x, cols, y);
            for (int r = y + 1; r < rows; ++r) Erase(0, cols, r);
        } else {
            unknown.push_back(sequence);
        }
        break;
    case 'm':
        if (privateMode) unknown.push_back(sequence);
        else Sgr();
        break;
    case 'b':
        // Nothing is repeated before the first character has been printed.
        for (int i = 0; i < Param(0, 1) && !lastPrinted.empty(); ++i) Print(lastPrinted, lastWidth);
        break;
    case 'h':
    case 'l':
        for (int p : params) {
            bool on = final == 'h';
            if (privateMode && p == 25) cursorVisible = on;
            else if (privateMode && p == 7) autowrap = on;
        }
        break;
    case 't':
        break;  // window manipulation: nothing a screen shows
    case 'c':
        // The Linux console's cursor size (CSI ? n c); a plain one asks
        // the terminal who it is.
        if (!privateMode) unknown.push_back(sequence);
        break;
    case 'r':
        // Only a scrolling region of the whole screen is known here.
        if (Param(0, 1) != 1 || Param(1, rows) != rows) unknown.push_back(sequence);
        // Setting the region also sends the cursor to the top-left corner.
        x = y = 0;
        break;
    default:
        unknown.push_back(sequence);
        break;
    }
}

void TTerminalEmulator::Ground(unsigned char b) {
    if (utf8Left > 0) {
        if (IsUtf8Continuation(b)) {
            utf8 += char(b);
            if (--utf8Left == 0) {
                std::u32string cps = DecodeUtf8(utf8);
                char32_t cp = cps.empty() ? U'?' : cps[0];
                Print(utf8, CharWidth(cp));
            }
            return;
        }
        // A character broken off shows one replacement mark, and the byte that broke it is then
        // handled in its own right, so an escape arriving there still starts its sequence.
        utf8Left = 0;
        Print("\xEF\xBF\xBD", 1);
    }
    switch (b) {
    case 0x07:
        return;
    case 0x08:
        pendingWrap = false;
        x = std::max(x - 1, 0);
        return;
    case 0x0D:
        pendingWrap = false;
        x = 0;
        return;
    case 0x0A:
        LineFeed();
        return;
    case 0x1B:
        state = TState::escape;
        sequence.assign(1, '\x1b');
        return;
    default:
        break;
    }
    if (b < 0x20 || b == 0x7F) return;
    if (b < 0x80) {
        Print(std::string(1, char(b)), 1);
    } else if (Utf8SequenceLength(b) > 1) {
        utf8 = std::string(1, char(b));
        // Counts the bytes still to come: the two-byte "é" leaves 1, and the next byte prints it.
        utf8Left = Utf8SequenceLength(b) - 1;
    } else {
        Print("\xEF\xBF\xBD", 1);
    }
}

void TTerminalEmulator::Feed(std::string_view bytes) {
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (state != TState::ground && state != TState::osc && (b == 0x18 || b == 0x1A)) {
            state = TState::ground;  // CAN and SUB end a sequence unfinished
            continue;
        }
        switch (state) {
        case TState::ground:
            Ground(b);
            break;
        case TState::escape:
            sequence += char(b);
            if (b == '[') {
                state = TState::csi;
                // Cleared on entry, so nothing of the previous sequence reaches the next one.
                params.clear();
                privateMarks.clear();
                intermediates.clear();
            } else if (b == '(') {
                state = TState::charset;
            } else if (b == ']') {
                state = TState::osc;
            } else {
                // Keypad modes and the like change nothing shown.
                if (b != '=' && b != '>') unknown.push_back(sequence);
                state = TState::ground;
            }
            break;
        case TState::charset:
            sequence += char(b);
            lineDrawingSet = b == '0';
            if (b != '0' && b != 'B') unknown.push_back(sequence);
            state = TState::ground;
            break;
        case TState::osc:
            // The string's content is thrown away. It ends at a bell or at ESC followed by a
            // backslash; ESC and any other byte goes on with the string.
            if (b == 0x07) state = TState::ground;
            else if (b == 0x1B) state = TState::oscEscape;
            break;
        case TState::oscEscape:
            state = b == '\\' ? TState::ground : TState::osc;
            break;
        case TState::csi:
            sequence += char(b);
            if (b >= '0' && b <= '9') {
                if (params.empty()) params.push_back(0);
                params.back() = params.back() * 10 + (b - '0');
            } else if (b == ';') {
                // A semicolon with nothing before it stands for an empty first parameter, so ";5"
                // becomes {0, 5}.
                if (params.empty()) params.push_back(0);
                params.push_back(0);
            } else if (b >= 0x3C && b <= 0x3F) {
                privateMarks += char(b);
            } else if (b >= 0x20 && b <= 0x2F) {
                intermediates += char(b);
            } else if (b >= 0x40 && b <= 0x7E) {
                state = TState::ground;
                Csi(char(b));
            } else {
                // A byte that cannot belong to the sequence ends it, and what had been read is
                // recorded.
                unknown.push_back(sequence);
                state = TState::ground;
            }
            break;
        }
    }
}
