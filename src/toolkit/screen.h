#pragma once
#include <string>
#include <vector>
#include "toolkit/drawbuffer.h"
#include "toolkit/geometry.h"

// The in-memory screen the views draw into. Only the terminal driver knows
// how it reaches a terminal.
class TScreen {
public:
    void Resize(int width, int height);
    int Width() const { return width; }
    int Height() const { return height; }
    TScreenCell& At(int x, int y) { return cells[Index(x, y)]; }
    const TScreenCell& At(int x, int y) const { return cells[Index(x, y)]; }
    void Set(int x, int y, const TScreenCell& c);
    bool Dirty() const { return dirty; }
    // A cell of row y changed since the last ClearDirty (every row does
    // after a Resize): the terminal driver compares only those rows.
    bool RowDirty(int y) const { return rowDirty[size_t(y)]; }
    void ClearDirty();
    void MarkDirty() { dirty = true; }

    // The text of a row or a region, as UTF-8, for tests and diagnostics.
    std::string RowText(int y) const;
    std::string Text(const TRect& r) const;
    std::string AllText() const;
    uint8_t AttrAt(int x, int y) const { return At(x, y).attr; }

    TPoint cursor;
    bool cursorVisible = false;
    bool cursorInsert = false;  // block cursor for overwrite mode
private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(width) + size_t(x); }

    int width = 0, height = 0;
    std::vector<TScreenCell> cells;
    std::vector<bool> rowDirty;
    bool dirty = true;
};

TScreen& TheScreen();
