// Reading and cutting UTF-8. The reader agrees at every byte with a reader
// written another way (decode the value, then look at it); a cut is never
// longer than the limit, always a prefix of the input, never ends inside a
// character, and is never shorter than that asks; a split character's start
// is all that is dropped from a cut text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include "host/utf8.h"

namespace {
// The character at s[i] by its value: the bytes of the well-formed
// sequence there, or 0 when none starts there.
size_t ReferenceLength(const std::string& s, size_t i, char32_t& code) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    code = n == 1 ? c : c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        code = code << 6 | (cc & 0x3F);
    }
    static const char32_t shortest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

size_t ReferenceLength(const std::string& s, size_t i) {
    char32_t ignored;
    return ReferenceLength(s, i, ignored);
}

// Whether some bytes after tail would make a character of it; trying the
// edges of every continuation range is enough.
bool CouldComplete(const std::string& tail) {
    if (tail.empty() || tail.size() >= 4) return false;
    static const unsigned char edges[] = {0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF};
    for (size_t more = 1; tail.size() + more <= 4; ++more) {
        size_t combinations = 1;
        for (size_t k = 0; k < more; ++k) combinations *= sizeof edges;
        for (size_t pick = 0; pick < combinations; ++pick) {
            std::string whole = tail;
            for (size_t k = 0, p = pick; k < more; ++k, p /= sizeof edges) whole += char(edges[p % sizeof edges]);
            if (ReferenceLength(whole, 0) == whole.size()) return true;
        }
    }
    return false;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    size_t limit = data[0];
    std::string s(reinterpret_cast<const char*>(data + 1), size - 1);

    for (size_t i = 0; i < s.size(); ++i) {
        char32_t code = 0;
        const size_t n = ReferenceLength(s, i, code);
        const TUtf8Char c = ReadUtf8Char(std::string_view(s).substr(i));
        if (c.Valid != (n != 0) || c.Length != (n ? n : 1) || c.Code != (n ? code : char32_t(uint8_t(s[i]))))
            std::abort();
    }

    std::string cut = CutUtf8(s, limit);
    if (cut.size() > limit || s.compare(0, cut.size(), cut) != 0) std::abort();
    // The cut ends where a character (or a byte on its own) ends.
    size_t at = 0;
    while (at < cut.size()) at += std::max<size_t>(ReferenceLength(s, at), 1);
    if (at != cut.size()) std::abort();
    // And it is the longest such prefix: all of a text that fits, and
    // short of the limit only by the whole character that would not fit.
    if (s.size() <= limit ? cut != s : cut.size() < limit && cut.size() + ReferenceLength(s, cut.size()) <= limit)
        std::abort();

    // The text cut at the limit's byte: what is dropped is the start of a
    // character that the whole text holds there, and nothing else.
    std::string head = s.substr(0, std::min(limit, s.size()));
    std::string kept = DropSplitCharacter(head);
    if (head.compare(0, kept.size(), kept) != 0 || head.size() - kept.size() > 3) std::abort();
    if (kept.size() < head.size() && !CouldComplete(head.substr(kept.size()))) std::abort();
    if (kept.size() == head.size() && head.size() > 0) {
        for (size_t back = 1; back <= 3 && back <= head.size(); ++back)
            if (CouldComplete(head.substr(head.size() - back))) std::abort();
    }

    if (UpperCase(s).size() != s.size()) std::abort();
    return 0;
}
