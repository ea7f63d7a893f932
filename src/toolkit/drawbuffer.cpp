/*
 * Writes characters, attributes and ready cells into the row, cutting off what runs past its end.
 * Positions and counts arrive with negatives already turned into 0; the two text writers return
 * how many cells they filled.
 */
#include "toolkit/drawbuffer.h"
#include "toolkit/text.h"

void TDrawBuffer::FillCells(size_t indent, char32_t ch, uint8_t attr, size_t count) {
    // Testing i - indent against count, not i against indent + count, keeps a huge count from
    // wrapping the sum.
    for (size_t i = indent; i - indent < count && i < cells.size(); ++i) {
        if (ch) cells[i].ch = ch;
        if (attr) cells[i].attr = attr;
    }
}

// A wide character needs both of its cells; where only one is left it
// shows as a blank.
size_t TDrawBuffer::PutText(size_t indent, std::string_view utf8, uint8_t attr, size_t maxCells) {
    std::u32string text = CellText(utf8);
    // The indent is tested first, since the subtraction would wrap for one past the end.
    size_t room = indent < cells.size() ? std::min(maxCells, cells.size() - indent) : 0;
    size_t n = 0;
    for (; n < text.size() && n < room; ++n) {
        char32_t c = text[n];
        if (IsWideCell(c) && n + 1 >= room) c = U' ';
        cells[indent + n].ch = c;
        if (attr) cells[indent + n].attr = attr;
    }
    return n;
}

// The marks take no cell: with attrs 0x1F70, "~F~ile" writes F in 0x1F and ile in 0x70, and
// returns 4.
size_t TDrawBuffer::PutMarkedText(size_t indent, std::string_view utf8, uint16_t attrs) {
    std::u32string text = CellText(utf8);
    size_t n = 0;
    bool high = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == U'~') {
            high = !high;
            continue;
        }
        if (indent + n >= cells.size()) break;
        if (IsWideCell(c) && indent + n + 1 >= cells.size()) c = U' ';
        cells[indent + n].ch = c;
        cells[indent + n].attr = uint8_t(high ? attrs >> 8 : attrs & 0xFF);
        ++n;
    }
    return n;
}

void TDrawBuffer::CopyCells(size_t indent, const TScreenCell* src, size_t count) {
    for (size_t i = 0; i < count && indent + i < cells.size(); ++i) cells[indent + i] = src[i];
}
