/*
 * Checks how PC text attribute bytes become terminal styles at each level of colour support. One
 * table pins the change from PC to curses colour numbers; the next two feed attribute bytes to
 * MapAttribute for sixteen colours, eight colours and none. The last one ties the choice of mode
 * to the choice of application palette, since both depend on the same two inputs, the no-colour
 * wish and the terminal's colour count.
 */
#include <gtest/gtest.h>
#include "toolkit/driver/terminal_style.h"

namespace {
// Curses colour numbers.
constexpr short black = 0, red = 1, green = 2, yellow = 3, blue = 4, magenta = 5, cyan = 6, white = 7;

// Fields not named here, such as reverse, dim and underline, keep the defaults of TCellStyle.
TCellStyle Colours(short fg, short bg, bool bold = false, bool blink = false) {
    TCellStyle s;
    s.fg = fg;
    s.bg = bg;
    s.bold = bold;
    s.blink = blink;
    return s;
}

TEST(TerminalStyle, PcColoursMapToCursesColours) {
    // The two numberings swap the red and blue bits: PC 1 (blue) becomes 4 and PC 4 (red) becomes
    // 1, while 0, 2, 5 and 7 stay as they are.
    const short expected[8] = {black, blue, green, cyan, red, magenta, yellow, white};
    for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(CursesColour(pc), expected[pc]) << "PC colour " << pc;
}

TEST(TerminalStyle, AttributesInSixteenAndEightColours) {
    // The low four bits are the foreground, bits 4 to 6 the background and bit 7 is blink. 0x1E
    // has foreground 14, a bright yellow, on background 1: with sixteen colours that is 3 + 8 on
    // blue, with eight it is yellow plus bold.
    const struct {
        uint8_t attr;
        TCellStyle sixteen, eight;
    } cases[] = {
        {0x07, Colours(white, black), Colours(white, black)},
        {0x70, Colours(black, white), Colours(black, white)},
        {0x1E, Colours(yellow + 8, blue), Colours(yellow, blue, true)},
        {0x1F, Colours(white + 8, blue), Colours(white, blue, true)},
        {0x4F, Colours(white + 8, red), Colours(white, red, true)},
        {0x31, Colours(blue, cyan), Colours(blue, cyan)},
        {0x2A, Colours(green + 8, green), Colours(green, green, true)},
        {0x08, Colours(black + 8, black), Colours(black, black, true)},
        {0x5D, Colours(magenta + 8, magenta), Colours(magenta, magenta, true)},
        {0x8C, Colours(red + 8, black, false, true), Colours(red, black, true, true)},
        {0xF0, Colours(black, white, false, true), Colours(black, white, false, true)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapAttribute(c.attr, TColourMode::sixteen), c.sixteen) << "attribute " << int(c.attr);
        EXPECT_EQ(MapAttribute(c.attr, TColourMode::eight), c.eight) << "attribute " << int(c.attr);
    }
}

TEST(TerminalStyle, WithoutColourVideoAttributesStandIn) {
    // A light background turns into reverse and a bright foreground into bold, but bright black
    // (0x08, 0x78) is dim instead. Blue foregrounds are underlined, so 0x09 is both bold and
    // underlined.
    const struct {
        uint8_t attr;
        bool bold, reverse, dim, underline, blink;
    } cases[] = {
        {0x07, false, false, false, false, false}, {0x0F, true, false, false, false, false},
        {0x70, false, true, false, false, false},  {0x7F, true, true, false, false, false},
        {0x78, false, true, true, false, false},   {0x08, false, false, true, false, false},
        {0x01, false, false, false, true, false},  {0x09, true, false, false, true, false},
        {0x87, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        TCellStyle s = MapAttribute(c.attr, TColourMode::none);
        EXPECT_EQ(s.fg, -1);
        EXPECT_EQ(s.bg, -1);
        EXPECT_EQ(s.bold, c.bold) << "attribute " << int(c.attr);
        EXPECT_EQ(s.reverse, c.reverse) << "attribute " << int(c.attr);
        EXPECT_EQ(s.dim, c.dim) << "attribute " << int(c.attr);
        EXPECT_EQ(s.underline, c.underline) << "attribute " << int(c.attr);
        EXPECT_EQ(s.blink, c.blink) << "attribute " << int(c.attr);
    }
}

TEST(TerminalStyle, ColourCountAndNoColorChooseModeAndPalette) {
    // The no-colour wish beats the count: 256 colours with it still give mode none, and the
    // black-and-white palette rather than the monochrome one that a terminal of 2 colours gets.
    const struct {
        bool noColor;
        int colours;
        TColourMode mode;
        TAppPaletteKind palette;
    } cases[] = {
        {false, 256, TColourMode::sixteen, apColor},  {false, 16, TColourMode::sixteen, apColor},
        {false, 8, TColourMode::eight, apColor},      {false, 2, TColourMode::none, apMonochrome},
        {false, -1, TColourMode::none, apMonochrome}, {true, 256, TColourMode::none, apBlackWhite},
        {true, -1, TColourMode::none, apBlackWhite},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColourModeFor(c.noColor, c.colours), c.mode) << c.noColor << " " << c.colours;
        EXPECT_EQ(PaletteKindFor(c.noColor, c.colours), c.palette) << c.noColor << " " << c.colours;
    }
}
}
