#include "toolkit/driver/terminal_output.h"
#include <algorithm>
#include <cwchar>
#include "toolkit/driver/terminal_glyph.h"
#include "toolkit/text.h"

namespace {
// At most this many characters follow a cell, as combining marks.
constexpr size_t marksMax = 4;
// A move over cells that already show the right text is tried for gaps up
// to this long.
constexpr int rewriteMax = 8;
// About what a move along a row costs.
constexpr size_t moveCost = 4;

bool WideRelated(const TScreenCell& c) { return c.ch == WideCharTail || IsWideCell(c.ch); }

// White on black is the terminal's own colours, as it was set up; so is no
// colour at all.
bool DefaultColours(const TCellStyle& s) { return s.fg < 0 || (s.fg == 7 && s.bg == 0); }

TCellStyle Normalised(TCellStyle s) {
    if (DefaultColours(s)) s.fg = s.bg = -1;
    return s;
}

// ECMA-48's "select graphic rendition 0" turns off the colours too.
bool ResetsColours(const std::string& sgr0) {
    return sgr0.find("\033[m") != std::string::npos || sgr0.find("\033[0m") != std::string::npos ||
        sgr0.find("\033[0;") != std::string::npos;
}

void Shortest(std::string& best, std::string candidate) {
    if (!candidate.empty() && (best.empty() || candidate.size() < best.size())) best = std::move(candidate);
}
}

TTerminalOutput::TTerminalOutput(const TTerminalCaps& c, bool u, TColourMode m) : caps(c), utf8(u), mode(m) {
    resetClearsColours = ResetsColours(caps.sgr0);
    resetEndsLineDrawing = !caps.rmacs.empty() && caps.sgr0.find(caps.rmacs) != std::string::npos;
    // The line-drawing set needs a way in and out.
    if (caps.smacs.empty() || caps.rmacs.empty()) caps.acsc.clear();
    for (short colour = 0; colour < 16; ++colour) {
        foregrounds[colour] = ColourString(caps.setaf, caps.setf, colour);
        backgrounds[colour] = ColourString(caps.setab, caps.setb, colour);
    }
    // The PC's cursor is an underline, and a block while typing overwrites;
    // only a terminal that can put its own shape back gets either.
    if (!caps.cursorStyle.empty() && !caps.cursorStyleReset.empty()) {
        normalCursor = Param(caps.cursorStyle, 4);
        blockCursor = Param(caps.cursorStyle, 2);
    }
}

void TTerminalOutput::SetSize(int c, int l) {
    if (c == cols && l == lines) return;
    cols = c;
    lines = l;
    stale = true;
    cursorKnown = false;
    cups.assign(size_t(std::max(c, 0)) * size_t(std::max(l, 0)), std::string());
    hpas.assign(size_t(std::max(c, 0)), std::string());
    cufs.assign(size_t(std::max(c, 0)) + 1, std::string());
}

namespace {
template <typename TMake> const std::string& Kept(std::vector<std::string>& kept, size_t index, TMake make) {
    static const std::string none;
    if (index >= kept.size()) return none;
    if (kept[index].empty()) kept[index] = make();
    return kept[index];
}
}

const std::string& TTerminalOutput::Cup(int x, int y) {
    return Kept(cups, size_t(y) * size_t(cols) + size_t(x), [&] { return Param(caps.cup, y, x); });
}

const std::string& TTerminalOutput::Hpa(int x) {
    return Kept(hpas, size_t(x), [&] { return Param(caps.hpa, x); });
}

const std::string& TTerminalOutput::Cuf(int n) {
    return Kept(cufs, size_t(n), [&] { return Param(caps.cuf, n); });
}

void TTerminalOutput::Invalidate() {
    stale = true;
    cursorKnown = false;
    styleKnown = false;
    sentShape = -1;
}

bool TTerminalOutput::Erasable(const TCellStyle& s) const {
    // An erased cell takes the background only; it shows no reverse video
    // and no underline, and the current background only where the
    // terminal erases with it.
    return !s.reverse && !s.underline && (caps.bce || DefaultColours(s));
}

// A terminal that wraps at its right margin and has no pending-wrap state
// scrolls when the bottom-right cell is written, unless wrapping is off.
bool TTerminalOutput::BottomRightUnsafe(int x, int y, int columns) const {
    return caps.am && !caps.xenl && y == lines - 1 && x + columns >= cols;
}

// The bottom-right cell of a terminal that would scroll when it is
// written and cannot turn its wrapping off.
bool TTerminalOutput::Unwritable(int x, int y) const {
    return BottomRightUnsafe(x, y, 1) && (caps.rmam.empty() || caps.smam.empty());
}

std::string TTerminalOutput::ColourString(const std::string& ansi, const std::string& pc, short colour) const {
    if (!ansi.empty()) return Param(ansi, colour);
    // The older strings number the colours as the PC does; the mapping is
    // its own inverse.
    if (!pc.empty()) return Param(pc, CursesColour(colour & 7) + (colour & 8));
    return {};
}

void TTerminalOutput::ResetStyle(std::string& out) {
    if ((lineDrawing || !styleKnown) && !resetEndsLineDrawing && !caps.rmacs.empty()) out += caps.rmacs;
    out += caps.sgr0;
    if (!resetClearsColours) out += caps.op;
    style = TCellStyle{};
    styleKnown = true;
    lineDrawing = false;
}

void TTerminalOutput::SetStyle(TCellStyle s, std::string& out) {
    s = Normalised(s);
    if (styleKnown && s == style) return;
    bool reset = !styleKnown || (style.bold && !s.bold) || (style.blink && !s.blink) || (style.reverse && !s.reverse) ||
        (style.underline && !s.underline) || (style.dim && !s.dim) || (s.fg < 0 && style.fg >= 0 && caps.op.empty());
    if (reset) ResetStyle(out);
    if (s.bold && !style.bold) out += caps.bold;
    if (s.blink && !style.blink) out += caps.blink;
    if (s.reverse && !style.reverse) out += caps.rev;
    if (s.underline && !style.underline) out += caps.smul;
    if (s.dim && !style.dim) out += caps.dim;
    if (s.fg < 0) {
        if (style.fg >= 0) out += caps.op;
    } else {
        if (s.fg != style.fg) out += foregrounds[s.fg & 15];
        if (s.bg != style.bg) out += backgrounds[s.bg & 15];
    }
    style = s;
}

void TTerminalOutput::SetLineDrawing(bool on, std::string& out) {
    if (on == lineDrawing) return;
    out += on ? caps.smacs : caps.rmacs;
    lineDrawing = on;
}

void TTerminalOutput::SetCursorShape(int shape, std::string& out) {
    if (shape == sentShape) return;
    if (shape && !blockCursor.empty()) out += shape == 2 ? blockCursor : normalCursor;
    // The very visible cursor of some terminals is only a variant of a
    // cursor shown: the normal one first.
    if (shape == 0) out += caps.civis;
    else out += caps.cnorm;
    if (shape == 2) out += caps.cvvis;
    sentShape = shape;
}

// The text of a cell: the character or its stand-in, and the combining
// marks after it. The terminal must give it as many columns as the screen
// does, or the rest of the row would shift: otherwise it shows as '?' (and
// a blank for a wide one's second cell).
TTerminalOutput::TCellText TTerminalOutput::TextOf(const TScreenCell& cell, bool wide) const {
    TCellText t;
    std::u32string chars = CellChars(cell.ch);
    if (chars.empty()) chars.push_back(U' ');  // a wide character's second half without its first
    TGlyph glyph = TerminalGlyph(chars[0], utf8);
    if (glyph.acs && !caps.acsc.empty()) {
        for (size_t i = 0; i + 1 < caps.acsc.size(); i += 2)
            if (caps.acsc[i] == glyph.acs) {
                t.text = caps.acsc[i + 1];
                t.lineDrawing = true;
                return t;
            }
    }
    int span = wide ? 2 : 1;
    char32_t ch = glyph.ch;
    if (!utf8) {
        // Under a locale that is not UTF-8 every glyph is ASCII.
        t.text = char(ch < 0x80 ? ch : U'?');
        return t;
    }
    if (wcwidth(wchar_t(ch)) != span) {
        t.text = wide ? "? " : "?";
        t.columns = span;
        return t;
    }
    t.text = EncodeUtf8(ch);
    t.columns = span;
    size_t marks = 0;
    for (size_t i = 1; i < chars.size() && marks < marksMax; ++i)
        if (wcwidth(wchar_t(chars[i])) == 0) {
            t.text += EncodeUtf8(chars[i]);
            ++marks;
        }
    return t;
}

// The text that moves the cursor from..to-1 along row y by writing what
// those cells already show, in the current style; false when they cannot.
bool TTerminalOutput::Rewrite(int from, int to, int y, std::string& text) const {
    text.clear();
    if (!styleKnown || lineDrawing || to - from > rewriteMax) return false;
    for (int x = from; x < to; ++x) {
        const TScreenCell& c = shown[size_t(y) * size_t(shownWidth) + size_t(x)];
        if (WideRelated(c) || Normalised(MapAttribute(c.attr, mode)) != style) return false;
        TCellText t = TextOf(c, false);
        if (t.lineDrawing || t.columns != 1 || t.text == "?") return false;
        text += t.text;
    }
    return true;
}

void TTerminalOutput::MoveTo(int x, int y, std::string& out) {
    if (cursorKnown && cursorX == x && cursorY == y) return;
    // Where moving with attributes on is not safe, they go first.
    if (!caps.msgr && styleKnown && !(style == TCellStyle{})) ResetStyle(out);
    std::string best = Cup(x, y);
    // One row down: a line feed, and the column from there. The scrolling
    // region is the whole terminal, so it scrolls nothing above the last
    // row; and the terminal must not add a carriage return to it.
    if (cursorKnown && y == cursorY + 1 && lineFeeds && !caps.csr.empty() && !caps.cud1.empty()) {
        if (x == cursorX) Shortest(best, caps.cud1);
        else if (x == 0 && !caps.cr.empty()) Shortest(best, caps.cr + caps.cud1);
        else if (!caps.hpa.empty()) Shortest(best, caps.cud1 + Hpa(x));
    }
    if (cursorKnown && cursorY == y) {
        Shortest(best, Hpa(x));
        if (x == 0) Shortest(best, caps.cr);
        if (x > cursorX) {
            if (x - cursorX == 1) Shortest(best, caps.cuf1);
            Shortest(best, Cuf(x - cursorX));
            std::string over;
            if (Rewrite(cursorX, x, y, over)) Shortest(best, over);
        } else if (cursorX - x == 1) {
            Shortest(best, caps.cub1);
        }
    }
    out += best;
    cursorX = x;
    cursorY = y;
    cursorKnown = true;
}

void TTerminalOutput::DrawCell(const TScreenCell& cell, int x, int y, bool wide, std::string& out) {
    TCellText t = TextOf(cell, wide);
    bool unsafe = BottomRightUnsafe(x, y, t.columns);
    // A scrolled screen would be far worse than one cell left as it was.
    if (unsafe && (caps.rmam.empty() || caps.smam.empty())) return;
    MoveTo(x, y, out);
    SetStyle(MapAttribute(cell.attr, mode), out);
    SetLineDrawing(t.lineDrawing, out);
    if (unsafe) out += caps.rmam;
    out += t.text;
    if (unsafe) out += caps.smam;
    cursorX += t.columns;
    // At the right margin the terminal's cursor waits to wrap, or wraps:
    // its place is not known until the next absolute move.
    if (cursorX >= cols) cursorKnown = false;
}

// The cells from x on that are sent in this frame and are the same cell.
int TTerminalOutput::RunLength(const TScreen& screen, int x, int y, int w) const {
    const TScreenCell& first = screen.At(x, y);
    int n = 1;
    while (x + n < w && redraw[size_t(x) + size_t(n)] && screen.At(x + n, y) == first) ++n;
    return n;
}

// A run of one character: a blank run as an erase (to the end of the row,
// or of so many cells), a run of a printable ASCII character as a repeat,
// where the terminal has them and they cost less than the characters
// themselves; otherwise cell by cell.
void TTerminalOutput::DrawRun(const TScreen& screen, int x, int y, int w, int length, std::string& out) {
    const TScreenCell cell = screen.At(x, y);
    TCellStyle s = MapAttribute(cell.attr, mode);
    bool toEnd = x + length == cols && w == cols;
    std::string erase, repeat;
    if (cell.ch == U' ' && Erasable(s)) {
        erase = toEnd ? caps.el : std::string();
        std::string cells = Param(caps.ech, length);
        if (!cells.empty() && (erase.empty() || cells.size() < erase.size())) erase = cells;
        // An erase leaves the cursor where it was: the next cell on the
        // row costs a move.
        size_t cost = erase.size() + (toEnd ? 0 : moveCost);
        if (cost >= size_t(length)) erase.clear();
    }
    if (erase.empty() && !BottomRightUnsafe(x, y, length) && cell.ch >= U' ' && cell.ch < 0x7F) {
        repeat = Param(caps.rep, int(cell.ch), length);
        if (repeat.size() >= size_t(length)) repeat.clear();
    }
    if (erase.empty() && repeat.empty()) {
        for (int i = 0; i < length; ++i) DrawCell(cell, x + i, y, false, out);
        return;
    }
    MoveTo(x, y, out);
    SetStyle(s, out);
    SetLineDrawing(false, out);
    if (!erase.empty()) {
        out += erase;
        return;
    }
    out += repeat;
    cursorX += length;
    if (cursorX >= cols) cursorKnown = false;
}

// One row: the changed cells, and both halves of a wide character when
// either changes. A wide character is drawn whole from its first cell; a
// half without its other half shows as a blank.
void TTerminalOutput::DrawRow(const TScreen& screen, int y, int w, bool all, std::string& out, uint64_t& drawn) {
    if (!all && !screen.RowDirty(y)) return;
    TScreenCell* row = &shown[size_t(y) * size_t(w)];
    redraw.assign(size_t(w), false);
    for (int x = 0; x < w; ++x) {
        const TScreenCell& c = screen.At(x, y);
        if (c == row[x]) continue;
        redraw[size_t(x)] = true;
        if (WideRelated(c) || WideRelated(row[x])) {
            if (x > 0) redraw[size_t(x) - 1] = true;
            if (x + 1 < w) redraw[size_t(x) + 1] = true;
        }
    }
    for (int x = 0; x < w;) {
        if (!redraw[size_t(x)]) {
            ++x;
            continue;
        }
        TScreenCell c = screen.At(x, y);
        if (Unwritable(x, y)) {
            ++x;  // left as it is rather than scroll; tried again next time
            continue;
        }
        bool headBefore = x > 0 && IsWideCell(screen.At(x - 1, y).ch);
        bool whole = IsWideCell(c.ch) && x + 1 < w && screen.At(x + 1, y).ch == WideCharTail;
        if (!WideRelated(c)) {
            int n = RunLength(screen, x, y, w);
            if (Unwritable(x + n - 1, y)) --n;
            for (int i = 0; i < n; ++i) row[x + i] = c;
            if (n > 1) DrawRun(screen, x, y, w, n, out);
            else DrawCell(c, x, y, false, out);
            drawn += uint64_t(n);
            x += n;
            continue;
        }
        row[x] = c;
        ++drawn;
        if (c.ch == WideCharTail && headBefore) {
            ++x;  // drawn with its first half
            continue;
        }
        if (c.ch == WideCharTail || (IsWideCell(c.ch) && !whole)) c.ch = U' ';
        DrawCell(c, x, y, whole, out);
        ++x;
    }
}

uint64_t TTerminalOutput::Frame(const TScreen& screen, std::string& out) {
    int w = std::min(screen.Width(), cols), h = std::min(screen.Height(), lines);
    w = std::max(w, 0);
    h = std::max(h, 0);
    bool visible = screen.cursorVisible && screen.cursor.x >= 0 && screen.cursor.y >= 0 && screen.cursor.x < w &&
        screen.cursor.y < h;
    int shape = visible ? (screen.cursorInsert ? 2 : 1) : 0;
    cursorAt = screen.cursor;
    cursorVisible = screen.cursorVisible;
    cursorInsert = screen.cursorInsert;
    // Hidden before the update draws, so it is not seen moving.
    if (!shape) SetCursorShape(0, out);
    bool all = stale || w != shownWidth || h != shownHeight;
    if (all) {
        // Nothing stale stays outside a screen smaller than the terminal:
        // the terminal is cleared in its own colours, which are those of a
        // blank cell. The scrolling region covers the whole terminal, so
        // that a line feed moves the cursor down anywhere above the last
        // row (setting it moves the cursor; the clear homes it).
        ResetStyle(out);
        if (!caps.csr.empty()) out += Param(caps.csr, 0, lines - 1);
        out += caps.clear;
        cursorX = cursorY = 0;
        cursorKnown = true;
        shown.assign(size_t(w) * size_t(h), TScreenCell{});
        shownWidth = w;
        shownHeight = h;
        stale = false;
    }
    uint64_t drawn = 0;
    for (int y = 0; y < h; ++y) DrawRow(screen, y, w, all, out, drawn);
    // After a clear every cell is shown anew, the blank ones by the clear.
    if (all) drawn = uint64_t(w) * uint64_t(h);
    if (shape) {
        MoveTo(screen.cursor.x, screen.cursor.y, out);
        SetCursorShape(shape, out);
    }
    return drawn;
}

uint64_t TTerminalOutput::Repaint(std::string& out) {
    TScreen copy;
    copy.Resize(shownWidth, shownHeight);
    for (int y = 0; y < shownHeight; ++y)
        for (int x = 0; x < shownWidth; ++x) copy.Set(x, y, shown[size_t(y) * size_t(shownWidth) + size_t(x)]);
    copy.cursor = cursorAt;
    copy.cursorVisible = cursorVisible;
    copy.cursorInsert = cursorInsert;
    Invalidate();
    return Frame(copy, out);
}
