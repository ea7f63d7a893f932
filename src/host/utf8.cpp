#include "host/utf8.h"

bool IsUtf8Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

namespace {

// Whether b may follow lead as the second byte of a well-formed sequence:
// the narrower ranges keep out overlong forms (E0, F0), surrogates (ED) and
// values past U+10FFFF (F4).
bool SecondByteFits(unsigned char lead, unsigned char b) {
    switch (lead) {
    case 0xE0:
        return b >= 0xA0 && b <= 0xBF;
    case 0xED:
        return b >= 0x80 && b <= 0x9F;
    case 0xF0:
        return b >= 0x90 && b <= 0xBF;
    case 0xF4:
        return b >= 0x80 && b <= 0x8F;
    default:
        return IsUtf8Continuation(b);
    }
}

// How many of the first bytes of s (not empty) fit the sequence its lead
// byte starts, at most that sequence's length; 0 when it cannot start one.
size_t FittingBytes(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    const size_t length = Utf8SequenceLength(lead);
    if (length <= 1) return length;
    size_t n = 1;
    while (n < length && n < s.size() &&
           (n == 1 ? SecondByteFits(lead, static_cast<unsigned char>(s[1]))
                   : IsUtf8Continuation(static_cast<unsigned char>(s[n]))))
        ++n;
    return n;
}

}  // namespace

size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

TUtf8Char ReadUtf8Char(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    const size_t length = Utf8SequenceLength(lead);
    if (length == 1) return {lead, 1, true};
    if (length == 0 || FittingBytes(s) < length) return {lead, 1, false};
    char32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) code = code << 6 | (static_cast<unsigned char>(s[i]) & 0x3F);
    return {code, length, true};
}

bool Utf8Incomplete(std::string_view s) {
    const size_t length = Utf8SequenceLength(static_cast<unsigned char>(s[0]));
    return length > s.size() && FittingBytes(s) == s.size();
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

std::string CutUtf8(std::string_view s, size_t maxBytes) {
    if (s.size() <= maxBytes) return std::string(s);
    // Whole characters (and bytes on their own) up to the limit: one that
    // would reach past it is left out whole.
    size_t cut = 0;
    while (cut < maxBytes) {
        const size_t next = cut + ReadUtf8Char(s.substr(cut)).Length;
        if (next > maxBytes) break;
        cut = next;
    }
    return std::string(s.substr(0, cut));
}

std::string DropSplitCharacter(std::string_view s) {
    // The split character's lead stands at most three bytes from the end.
    for (size_t back = 1; back <= 3 && back <= s.size(); ++back) {
        const size_t lead = s.size() - back;
        if (Utf8SequenceLength(static_cast<unsigned char>(s[lead])) > 1 && Utf8Incomplete(s.substr(lead)))
            return std::string(s.substr(0, lead));
    }
    return std::string(s);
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
