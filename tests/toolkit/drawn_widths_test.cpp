// The screen lays text out by the program's own width table; the terminal
// driver draws a character whose width the system's locale counts
// otherwise as '?', so that a row never shifts. Every character the
// program itself draws must pass that guard: its texts, its help file,
// the code page 437 glyphs that stand for bytes that are not UTF-8 and the
// braille cells of the Map window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <clocale>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include "support/support.h"
#include "toolkit/char_width.h"
#include "toolkit/dot_raster.h"
#include "toolkit/text.h"

namespace {
namespace fs = std::filesystem;

// The characters beyond ASCII in a text, written out or as \u escapes.
void CollectCharacters(const std::string& text, std::set<char32_t>& chars) {
    for (char32_t c : DecodeKeepingBytes(text))
        if (c >= 0x80 && !(c >= 0xDC80 && c <= 0xDCFF)) chars.insert(c);
    static const std::regex escape(R"(\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8}))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), escape); it != std::sregex_iterator(); ++it)
        chars.insert(char32_t(std::stoul((*it)[1].matched ? (*it)[1].str() : (*it)[2].str(), nullptr, 16)));
}

std::set<char32_t> DrawnCharacters() {
    std::set<char32_t> chars;
    for (char32_t c = 0x20; c < 0x7F; ++c) chars.insert(c);
    for (int b = 0; b < 256; ++b) chars.insert(Cp437ToUnicode(uint8_t(b)));
    // The Map window's dots are made from their pattern, not written out.
    for (int bits = 0; bits < 256; ++bits) chars.insert(BrailleChar(uint8_t(bits)));
    const fs::path source = VORNEL_SOURCE_DIR;
    CollectCharacters(ReadWholeFile(source / "data" / "VORNEL.HLP"), chars);
    for (const auto& entry : fs::recursive_directory_iterator(source / "src")) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
            CollectCharacters(ReadWholeFile(entry.path()), chars);
    }
    return chars;
}

std::string Describe(char32_t c, int ours, int system) {
    char text[64];
    std::snprintf(text, sizeof text, "U+%04X %s: %d cells, the locale says %d", unsigned(c), EncodeUtf8(c).c_str(),
                  ours, system);
    return text;
}
}  // namespace

TEST(DrawnWidths, EveryCharacterTheProgramDrawsTakesTheCellsTheTerminalGivesIt) {
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr) << "the system has no UTF-8 locale";
    const std::set<char32_t> drawn = DrawnCharacters();
    std::vector<std::string> disagreements;
    for (char32_t c : drawn) {
        const int ours = CharWidth(c), system = wcwidth(wchar_t(c));
        if (ours != system) disagreements.push_back(Describe(c, ours, system));
    }
    std::setlocale(LC_CTYPE, before.c_str());
    EXPECT_GT(drawn.size(), 256u) << "the program's own characters were found";
    EXPECT_THAT(drawn, ::testing::IsSupersetOf({U'─', U'▓', U'►', U'°', U'…', U'\u2192'}));
    EXPECT_THAT(disagreements, ::testing::IsEmpty());
}
