#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

struct TScreenCell {
    char32_t ch = U' ';
    uint8_t attr = 0x07;
    friend bool operator==(const TScreenCell&, const TScreenCell&) = default;
};

// One row of cells that a view fills before it writes the row out.
class TDrawBuffer {
public:
    explicit TDrawBuffer(size_t width = 256) : cells(width) {}
    size_t Size() const { return cells.size(); }
    TScreenCell& operator[](size_t i) { return cells[i]; }
    const TScreenCell& operator[](size_t i) const { return cells[i]; }
    const TScreenCell* Data() const { return cells.data(); }

    // attr 0 keeps the attribute that is there; ch 0 keeps the character.
    void MoveChar(size_t indent, char32_t ch, uint8_t attr, size_t count);
    // Returns the number of cells written.
    size_t MoveStr(size_t indent, std::string_view utf8, uint8_t attr, size_t maxCells = SIZE_MAX);
    // '~' switches between the low and the high byte of attrs.
    size_t MoveCStr(size_t indent, std::string_view utf8, uint16_t attrs);
    void MoveBuf(size_t indent, const TScreenCell* src, size_t count);
    void PutAttribute(size_t indent, uint8_t attr) {
        if (indent < cells.size()) cells[indent].attr = attr;
    }
    void PutChar(size_t indent, char32_t ch) {
        if (indent < cells.size()) cells[indent].ch = ch;
    }

private:
    std::vector<TScreenCell> cells;
};
