#pragma once
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <string_view>
#include <vector>

struct TScreenCell {
    char32_t ch = U' ';
    uint8_t attr = 0x07;
    friend bool operator==(const TScreenCell&, const TScreenCell&) = default;
};

// One row of cells that a view fills before it writes the row out. Cell
// positions and counts come as any integer, since the views count in ints
// and the text code in sizes; a negative one stands for no cell.
class TDrawBuffer {
public:
    template <std::integral T> static constexpr size_t Cells(T n) {
        if constexpr (std::is_signed_v<T>) return n < 0 ? 0 : size_t(n);
        else return size_t(n);
    }

    TDrawBuffer() : cells(256) {}
    template <std::integral T> explicit TDrawBuffer(T width) : cells(Cells(width)) {}
    size_t Size() const { return cells.size(); }
    TScreenCell& operator[](std::integral auto i) { return cells[Cells(i)]; }
    const TScreenCell& operator[](std::integral auto i) const { return cells[Cells(i)]; }
    const TScreenCell* Data() const { return cells.data(); }

    // attr 0 keeps the attribute that is there; ch 0 keeps the character.
    void MoveChar(std::integral auto indent, char32_t ch, uint8_t attr, std::integral auto count) {
        FillCells(Cells(indent), ch, attr, Cells(count));
    }
    // Returns the number of cells written.
    template <std::integral I, std::integral N = size_t>
    size_t MoveStr(I indent, std::string_view utf8, uint8_t attr, N maxCells = SIZE_MAX) {
        return PutText(Cells(indent), utf8, attr, Cells(maxCells));
    }
    // '~' switches between the low and the high byte of attrs.
    size_t MoveCStr(std::integral auto indent, std::string_view utf8, uint16_t attrs) {
        return PutMarkedText(Cells(indent), utf8, attrs);
    }
    void MoveBuf(std::integral auto indent, const TScreenCell* src, std::integral auto count) {
        CopyCells(Cells(indent), src, Cells(count));
    }
    void PutAttribute(std::integral auto indent, uint8_t attr) {
        if (Cells(indent) < cells.size()) cells[Cells(indent)].attr = attr;
    }
    void PutChar(std::integral auto indent, char32_t ch) {
        if (Cells(indent) < cells.size()) cells[Cells(indent)].ch = ch;
    }

private:
    void FillCells(size_t indent, char32_t ch, uint8_t attr, size_t count);
    size_t PutText(size_t indent, std::string_view utf8, uint8_t attr, size_t maxCells);
    size_t PutMarkedText(size_t indent, std::string_view utf8, uint16_t attrs);
    void CopyCells(size_t indent, const TScreenCell* src, size_t count);

    std::vector<TScreenCell> cells;
};
