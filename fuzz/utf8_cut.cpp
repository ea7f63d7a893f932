// Cutting text to a byte limit: never longer than the limit, always a prefix
// of the input, never ending inside a character that was whole, and never
// shorter than that asks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include "host/utf8.h"

namespace {
// Bytes of the valid UTF-8 sequence that starts at s[i], or 0.
size_t SequenceLength(const std::string& s, size_t i) {
    unsigned char c = s[i];
    size_t n = c < 0x80            ? 1
        : (c >= 0xC2 && c <= 0xDF) ? 2
        : (c >= 0xE0 && c <= 0xEF) ? 3
        : (c >= 0xF0 && c <= 0xF4) ? 4
                                   : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    size_t limit = data[0];
    std::string s(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string cut = CutUtf8(s, limit);
    if (cut.size() > limit || s.compare(0, cut.size(), cut) != 0) std::abort();
    // A whole character that straddles the cut must be dropped entirely.
    for (size_t i = 0; i < cut.size();) {
        size_t n = SequenceLength(s, i);
        if (n == 0) n = 1;
        if (i + n > cut.size() && n > 1 && SequenceLength(s, i) != 0) std::abort();
        i += n;
    }
    // And it is the longest such prefix: all of a text that fits, and
    // short of the limit only by the whole character that would not fit.
    if (s.size() <= limit ? cut != s
                          : cut.size() < limit &&
                !(SequenceLength(s, cut.size()) > 1 && cut.size() + SequenceLength(s, cut.size()) > limit))
        std::abort();
    if (UpperCase(s).size() != s.size()) std::abort();
    return 0;
}
