#include "host/utf8.h"

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the sequence a lead byte announces; 0 for a byte that cannot lead.
size_t SequenceLength(unsigned char b) {
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

}  // namespace

std::string CutUtf8(std::string_view s, size_t maxBytes) {
    if (s.size() <= maxBytes) return std::string(s);
    size_t cut = maxBytes;
    // Walk back over at most three continuation bytes to the lead byte of the
    // character the cut falls into.
    size_t start = cut;
    while (start > 0 && cut - start < 3 && IsContinuation(static_cast<unsigned char>(s[start]))) --start;
    if (start < cut) {
        size_t len = SequenceLength(static_cast<unsigned char>(s[start]));
        bool wellFormed = len > cut - start;
        for (size_t i = start + 1; wellFormed && i < start + len; ++i)
            wellFormed = i < s.size() && IsContinuation(static_cast<unsigned char>(s[i]));
        if (wellFormed) cut = start;  // the character would be split: leave it out whole
    }
    return std::string(s.substr(0, cut));
}

std::string DropSplitCharacter(std::string_view s) {
    size_t start = s.size();
    while (start > 0 && s.size() - start < 3 && IsContinuation(static_cast<unsigned char>(s[start - 1]))) --start;
    if (start == 0) return std::string(s);
    const size_t lead = start - 1;
    const size_t len = SequenceLength(static_cast<unsigned char>(s[lead]));
    return std::string(s.substr(0, len > s.size() - lead ? lead : s.size()));
}

std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string TrimLeft(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

std::string_view TrimLine(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}
