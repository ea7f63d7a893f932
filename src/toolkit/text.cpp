/*
 * Converts between UTF-8, code points and screen cells. Decode turns bytes into code points, with
 * a choice of what an invalid byte becomes; CellText lays the code points out in cells, and
 * EncodeUtf8 turns cells back into text. A cell holds a character, the WideCharTail that follows a
 * wide one, or the code of a cluster with combining marks. Cluster codes have a meaning only
 * through the table in Clusters, which lasts for the whole run.
 */
#include "toolkit/text.h"
#include <cctype>
#include <map>
#include "host/utf8.h"
#include "toolkit/char_width.h"

namespace {
// The upper half of code page 437 and its control-range glyphs.
const char32_t cp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
const char32_t cp437Low[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
                               0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
                               0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
}

char32_t Cp437ToUnicode(uint8_t b) {
    if (b < 32) return cp437Low[b];
    if (b < 127) return b;
    if (b == 127) return 0x2302;
    return cp437High[b - 128];
}

namespace {
// A kept byte becomes a lone low surrogate, which valid UTF-8 does not encode: 0xE9 is held as
// 0xDCE9. Only 0x80 to 0xFF are needed, as a byte below that is a character by itself.
constexpr char32_t keptByteBase = 0xDC00;

// Decodes UTF-8; a byte that starts no valid character becomes what
// invalid(byte) gives.
template <typename TInvalid> std::u32string Decode(std::string_view s, TInvalid invalid) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const TUtf8Char c = ReadUtf8Char(s.substr(i));
        out.push_back(c.Valid ? c.Code : invalid(uint8_t(c.Code)));
        i += c.Length;
    }
    return out;
}

bool IsKeptByte(char32_t c) { return c >= keptByteBase + 0x80 && c <= keptByteBase + 0xFF; }
}

// An invalid byte is read as code page 437, so nothing is dropped, but the original byte cannot be
// told afterwards.
std::u32string DecodeUtf8(std::string_view s) { return Decode(s, Cp437ToUnicode); }

std::u32string DecodeKeepingBytes(std::string_view s) {
    return Decode(s, [](uint8_t b) { return char32_t(keptByteBase + b); });
}

// Undoes DecodeKeepingBytes, writing each kept byte back as the single byte it was.
std::string EncodeKeepingBytes(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (IsKeptByte(c)) out.push_back(char(c - keptByteBase));
        else out += EncodeUtf8(c);
    }
    return out;
}

char32_t ShownGlyph(char32_t c) { return IsKeptByte(c) ? Cp437ToUnicode(uint8_t(c - keptByteBase)) : c; }

std::string KeepTail(std::string_view s, size_t cells) {
    size_t width = TextWidth(s);
    if (width <= cells) return std::string(s);
    // Without this, cells - 1 below would wrap round.
    if (cells == 0) return {};
    // The ellipsis counts as one cell: of a text 10 wide cut to 4, the slice starts at cell 7 and
    // gives the last 3.
    return "…" + CellSlice(s, width - (cells - 1));
}

namespace {
// Cells that hold a character with its combining marks: each distinct
// cluster gets a code above WideCharTail once and keeps it.
constexpr char32_t clusterBase = WideCharTail + 1;
// The place in chars is the code less clusterBase, and codes finds the code again from the
// characters. Entries are only added, as cells in use may hold any code given so far.
struct TClusters {
    std::vector<std::u32string> chars;
    std::map<std::u32string, char32_t> codes;
};
TClusters& Clusters() {
    static TClusters clusters;
    return clusters;
}
bool IsCluster(char32_t cell) { return cell >= clusterBase && cell - clusterBase < Clusters().chars.size(); }

char32_t JoinMark(char32_t cell, char32_t mark) {
    // A cluster is spread into its characters first, so a second mark makes a new, longer cluster
    // and not one that refers to another.
    std::u32string chars = CellChars(cell) + mark;
    TClusters& c = Clusters();
    auto it = c.codes.find(chars);
    if (it != c.codes.end()) return it->second;
    char32_t code = clusterBase + char32_t(c.chars.size());
    c.chars.push_back(chars);
    c.codes.emplace(std::move(chars), code);
    return code;
}
}

std::u32string CellChars(char32_t cell) {
    if (cell == WideCharTail) return {};
    if (IsCluster(cell)) return Clusters().chars[cell - clusterBase];
    return std::u32string(1, cell);
}

bool IsWideCell(char32_t cell) {
    // The first character of a cluster is its base, which alone decides the width.
    if (IsCluster(cell)) cell = Clusters().chars[cell - clusterBase][0];
    return cell != WideCharTail && CharWidth(cell) == 2;
}

std::string EncodeUtf8(char32_t c) {
    std::string s;
    if (IsCluster(c)) {
        for (char32_t ch : Clusters().chars[c - clusterBase]) AppendUtf8(ch, s);
    } else if (c != WideCharTail) {
        AppendUtf8(c, s);
    }
    return s;
}

std::u32string CellText(std::u32string_view chars) {
    std::u32string cells;
    cells.reserve(chars.size());
    for (char32_t c : chars) {
        int w = CharWidth(c);
        if (w == 0) {
            // A mark joins the character it follows; with none before it,
            // it stands on a blank of its own.
            size_t at = cells.size();
            // After a wide character the last cell is its tail; the mark belongs to the cell
            // before it.
            if (at > 0 && cells[at - 1] == WideCharTail) --at;
            if (at > 0) cells[at - 1] = JoinMark(cells[at - 1], c);
            else cells.push_back(JoinMark(U' ', c));
            continue;
        }
        cells.push_back(c);
        // The tail makes the number of cells equal to the width shown, which TextWidth and the
        // wrapping of text rely on.
        if (w == 2) cells.push_back(WideCharTail);
    }
    return cells;
}

std::u32string CellText(std::string_view utf8) { return CellText(DecodeUtf8(utf8)); }

std::string CellSlice(std::string_view utf8, size_t from, size_t count) {
    std::u32string cells = CellText(utf8);
    if (from >= cells.size()) return {};
    std::u32string part = cells.substr(from, count);
    // A wide character cut in half at either end becomes a blank, so the slice keeps its width:
    // from the second cell of one, the slice starts with a space.
    if (part.front() == WideCharTail) part.front() = U' ';
    if (IsWideCell(part.back())) part.back() = U' ';
    return EncodeUtf8(part);
}

std::string EncodeUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        // Codes below WideCharTail are plain characters and skip the look at the clusters.
        if (c < WideCharTail) AppendUtf8(c, out);
        else out += EncodeUtf8(c);
    }
    return out;
}

size_t TextWidth(std::string_view s) { return CellText(s).size(); }

// Counts the cells shown without the '~' marks: "~F1~ Help" gives 7.
size_t CStrLen(std::string_view s) {
    size_t n = 0;
    for (char32_t c : CellText(s))
        if (c != U'~') ++n;
    return n;
}

// Gives the byte after the first '~' in upper case, so "E~x~it" gives 'X', and 0 when no byte
// follows one. The cast matters because toupper is undefined for negative values.
char HotKey(std::string_view s) {
    size_t p = s.find('~');
    if (p == std::string_view::npos || p + 1 >= s.size()) return 0;
    return char(std::toupper(uint8_t(s[p + 1])));
}
