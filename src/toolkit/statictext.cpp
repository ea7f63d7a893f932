/*
 * Breaks text into rows and draws them. WrapText works on cells rather than characters, so a wide
 * character counts as two, and Draw encodes each row back to UTF-8 and blanks the rows left over.
 */
#include "toolkit/statictext.h"
#include <algorithm>
#include "toolkit/text.h"

namespace {
constexpr char32_t centreMark = U'\x03';
bool IsBreak(char32_t c) { return c == U'\n' || c == U'\r'; }
}

std::vector<TTextLine> WrapText(const std::u32string& s, int width, int rows) {
    std::vector<TTextLine> lines;
    size_t p = 0, len = s.size();
    bool centre = false;
    // A width of zero would take no cell in a round and never end, so it gives no rows.
    while (int(lines.size()) < rows && p < len && width > 0) {
        if (s[p] == centreMark) {
            centre = true;
            ++p;
        }
        // Take whole words while they fit; a word longer than the row is cut.
        // A word may also end after a '/', so a long path breaks between
        // its directories.
        size_t start = p, lastFit = p;
        while (p < len && !IsBreak(s[p])) {
            size_t q = p;
            while (q < len && s[q] == U' ') ++q;
            while (q < len && s[q] != U' ' && !IsBreak(s[q]))
                if (s[q++] == U'/') break;
            // The blanks before a word count with it: "ab cd" in 4 cells stops after "ab", as "ab
            // cd" needs 5. The blanks at the break are skipped below.
            if (q - start > size_t(width)) break;
            p = lastFit = q;
        }
        size_t end = lastFit;
        // Nothing fitted, so the word is cut at the width. At a line break this is skipped, and an
        // empty row results.
        if (end == start && p < len && !IsBreak(s[p])) {
            end = p = std::min(start + size_t(width), len);
            // The cells of a wide character stay on one row.
            if (end < len && s[end] == WideCharTail && end - start > 1) end = p = end - 1;
        } else p = end;
        TTextLine line;
        line.text = s.substr(start, end - start);
        // 7 cells in a width of 20 start at column 6.
        if (centre) line.column = (width - int(line.text.size())) / 2;
        lines.push_back(std::move(line));
        while (p < len && s[p] == U' ') ++p;
        if (p < len && s[p] == U'\r') ++p;
        if (p < len && s[p] == U'\n') {
            ++p;
            // Cleared only at a newline, so the wrapped rows of a centred line are centred too.
            centre = false;
        }
    }
    return lines;
}

TStaticText::TStaticText(const TRect& bounds, const std::string& t) : TView(bounds), text(t) {}

std::string TStaticText::GetText() const { return text; }

const TPalette& TStaticText::GetPalette() const {
    static const TPalette p = MakePalette({6});
    return p;
}

void TStaticText::Draw() {
    uint8_t color = uint8_t(GetColor(1));
    std::vector<TTextLine> lines = WrapText(CellText(GetText()), size.x, size.y);
    TDrawBuffer b(std::max(size.x, 1));
    for (int y = 0; y < size.y; ++y) {
        b.MoveChar(0, U' ', color, size.x);
        if (y < int(lines.size())) {
            const TTextLine& line = lines[size_t(y)];
            b.MoveStr(line.column, EncodeUtf8(line.text), color);
        }
        WriteLine(0, y, size.x, 1, b);
    }
}
