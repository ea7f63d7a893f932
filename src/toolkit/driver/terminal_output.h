#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "toolkit/driver/terminal_caps.h"
#include "toolkit/driver/terminal_style.h"
#include "toolkit/screen.h"

// Composes what a terminal must receive to show the in-memory screen, from
// the terminal type's own strings. It keeps a copy of what the terminal
// shows, compares the rows the views changed and sends only the cells that
// differ, with the shortest cursor move it knows (absolute, along the row,
// or over cells that already show the right text), runs of one character
// as an erase or a repeat, and keeps the terminal's attributes, colours,
// line-drawing set and cursor from one frame to the next: an update that
// changes two digits on one row costs two moves and two characters.
class TTerminalOutput {
public:
    TTerminalOutput(const TTerminalCaps& caps, bool utf8, TColourMode mode);

    // The terminal's size in columns and rows.
    void SetSize(int cols, int lines);
    // The terminal sends a line feed on as it is (its output adds no
    // carriage return), so the driver may move down with one.
    void AllowLineFeeds(bool allow) { lineFeeds = allow; }
    // The terminal may show anything now (it was given back for a while):
    // the next frame clears it and sends everything.
    void Invalidate();
    // Appends to out the bytes that bring the terminal from what it shows
    // to the screen, with the cursor where the screen has it; returns the
    // number of cells sent.
    uint64_t Frame(const TScreen& screen, std::string& out);
    // Appends everything the terminal showed, anew, for a terminal that
    // lost it; returns the cells sent.
    uint64_t Repaint(std::string& out);

private:
    void DrawRow(const TScreen& screen, int y, int w, bool all, std::string& out, uint64_t& drawn);
    void DrawRun(const TScreen& screen, int x, int y, int w, int length, std::string& out);
    void DrawCell(const TScreenCell& cell, int x, int y, bool wide, std::string& out);
    int RunLength(const TScreen& screen, int x, int y, int w) const;
    void MoveTo(int x, int y, std::string& out);
    bool Rewrite(int from, int to, int y, std::string& text) const;
    void SetStyle(TCellStyle style, std::string& out);
    void ResetStyle(std::string& out);
    void SetLineDrawing(bool on, std::string& out);
    void SetCursorShape(int shape, std::string& out);
    std::string ColourString(const std::string& ansi, const std::string& pc, short colour) const;
    // The moves' strings with their numbers put in, kept once made: filling
    // in a string costs more than the move it makes.
    const std::string& Cup(int x, int y);
    const std::string& Hpa(int x);
    const std::string& Cuf(int n);
    // What one cell sends: its text, and whether it is in the line-drawing set.
    struct TCellText {
        std::string text;
        bool lineDrawing = false;
        int columns = 1;
    };
    TCellText TextOf(const TScreenCell& cell, bool wide) const;
    bool Erasable(const TCellStyle& style) const;
    bool BottomRightUnsafe(int x, int y, int columns) const;
    bool Unwritable(int x, int y) const;

    TTerminalCaps caps;
    bool utf8;
    TColourMode mode;
    bool resetClearsColours = false, resetEndsLineDrawing = false, lineFeeds = false;
    std::string normalCursor, blockCursor;

    int cols = 0, lines = 0;
    std::vector<TScreenCell> shown;  // what the terminal shows now
    int shownWidth = 0, shownHeight = 0;
    bool stale = true;         // shown is not to be trusted: clear and send everything
    std::vector<bool> redraw;  // the cells of the row being drawn that are sent
    std::vector<std::string> cups, hpas, cufs;
    std::string foregrounds[16], backgrounds[16];
    // The terminal's state as the bytes sent so far leave it.
    int cursorX = 0, cursorY = 0;
    bool cursorKnown = false;
    TCellStyle style;
    bool styleKnown = false, lineDrawing = false;
    int sentShape = -1;  // 0 hidden, 1 normal, 2 block; -1 unknown
    // Where the screen last asked for the cursor, for a repaint.
    TPoint cursorAt;
    bool cursorVisible = false, cursorInsert = false;
};
