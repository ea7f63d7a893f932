#include "toolkit/drawbuffer.h"
#include "toolkit/text.h"

void TDrawBuffer::MoveChar(size_t indent, char32_t ch, uint8_t attr, size_t count) {
    for (size_t i = indent; i < indent + count && i < cells.size(); ++i) {
        if (ch) cells[i].ch = ch;
        if (attr) cells[i].attr = attr;
    }
}

size_t TDrawBuffer::MoveStr(size_t indent, std::string_view utf8, uint8_t attr, size_t maxCells) {
    size_t n = 0;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (n >= maxCells || indent + n >= cells.size()) break;
        cells[indent + n].ch = c;
        if (attr) cells[indent + n].attr = attr;
        ++n;
    }
    return n;
}

size_t TDrawBuffer::MoveCStr(size_t indent, std::string_view utf8, uint16_t attrs) {
    size_t n = 0;
    bool high = false;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == U'~') { high = !high; continue; }
        if (indent + n >= cells.size()) break;
        cells[indent + n].ch = c;
        cells[indent + n].attr = uint8_t(high ? attrs >> 8 : attrs & 0xFF);
        ++n;
    }
    return n;
}

void TDrawBuffer::MoveBuf(size_t indent, const TScreenCell* src, size_t count) {
    for (size_t i = 0; i < count && indent + i < cells.size(); ++i) cells[indent + i] = src[i];
}
