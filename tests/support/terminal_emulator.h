#pragma once
#include <string>
#include <string_view>
#include <vector>

// A terminal of the xterm kind, as far as the terminal driver's output
// goes: it reads the bytes a terminal receives and keeps what it would
// show, so a test can compare that with the screen the program drew. It
// wraps at the right margin as xterm does (the cursor waits there until the
// next character), erases with the current background, and counts what a
// driver must never cause: scrolling, and sequences it does not know.
class TTerminalEmulator {
public:
    struct TCell {
        std::string text = " ";  // the character and its combining marks; empty for a wide one's second half
        short fg = -1, bg = -1;  // -1: the terminal's own colour
        bool bold = false, dim = false, underline = false, blink = false, reverse = false;
        bool lineDrawing = false;  // text is a letter of the line-drawing set
        friend bool operator==(const TCell&, const TCell&) = default;
    };

    // wrapsAtOnce: a terminal that wraps as soon as the last column is
    // written (auto margins without the pending-wrap state), so that the
    // bottom-right cell scrolls the screen.
    TTerminalEmulator(int cols, int rows, bool wrapsAtOnce = false);
    void Feed(std::string_view bytes);

    int Cols() const { return cols; }
    int Rows() const { return rows; }
    const TCell& At(int x, int y) const { return cells[CellIndex(x, y)]; }
    std::string RowText(int y) const;
    int CursorX() const { return x; }
    int CursorY() const { return y; }
    bool CursorVisible() const { return cursorVisible; }
    int Scrolls() const { return scrolls; }
    const std::vector<std::string>& Unknown() const { return unknown; }

private:
    enum class TState { ground, escape, csi, charset, osc, oscEscape };
    void Ground(unsigned char b);
    void Print(const std::string& text, int width);
    void Csi(char final);
    void Sgr();
    void Erase(int from, int to, int row);  // cells from..to-1 of a row
    void LineFeed();
    int Param(size_t i, int fallback) const;
    size_t CellIndex(int cx, int cy) const { return size_t(cy) * size_t(cols) + size_t(cx); }

    int cols, rows;
    std::vector<TCell> cells;
    int x = 0, y = 0;
    bool wrapsAtOnce;
    bool pendingWrap = false, autowrap = true, cursorVisible = true, lineDrawingSet = false;
    TCell pen;  // the attributes new text takes
    std::string lastPrinted;
    int lastWidth = 1;
    TState state = TState::ground;
    std::string sequence;  // the sequence being read, for what is not known
    std::vector<int> params;
    std::string privateMarks, intermediates;
    std::string utf8;  // a character being read
    size_t utf8Left = 0;
    int scrolls = 0;
    std::vector<std::string> unknown;
};
