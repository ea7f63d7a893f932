#pragma once
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

// A parameterised case's name made from the text of its input: the row
// number, then the letters and digits of the text with a '_' for each run
// of anything else, so that every row has its own readable name.
inline std::string CaseName(size_t row, std::string_view text) {
    std::string name = "Row" + std::to_string(row);
    bool gap = true;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (plain) {
            if (gap) name += '_';
            name += char(c);
        }
        gap = !plain;
        if (name.size() >= 64) break;
    }
    return name;
}

// Text for a case's PrintTo, in quotes: printable ASCII as it is, a quote or
// a backslash after a backslash, and every other byte as \xNN, so that a
// case prints the same on any terminal.
inline std::string Quoted(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + "\"";
}

// A list of texts for a case's PrintTo: { "a", "b" }.
inline std::string QuotedList(const std::vector<std::string>& texts) {
    std::string out = "{";
    for (size_t i = 0; i < texts.size(); ++i) out += (i ? ", " : " ") + Quoted(texts[i]);
    return out + (texts.empty() ? "}" : " }");
}

// The name generator of a table whose case struct has a PrintTo: each case
// is named after its row and what PrintTo says of it.
struct TPrintedCaseName {
    template <typename T> std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        return CaseName(info.index, ::testing::PrintToString(info.param));
    }
};

// The name generator of the tables over the five record formats (0..4).
inline std::string FormatCaseName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"Ascii", "LowRes", "HighRes", "MM", "UIOF"};
    return info.param >= 0 && info.param < 5 ? names[info.param] : "Format" + std::to_string(info.param);
}
