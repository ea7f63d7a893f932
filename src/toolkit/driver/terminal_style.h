#pragma once
#include <cstdint>
#include "toolkit/palette.h"

// How many colours the driver may use on the terminal.
enum class TColourMode { none, eight, sixteen };

// NO_COLOR (with any value) asks for no colour at all; otherwise the
// terminal's colour count decides.
TColourMode ColourModeFor(bool noColorSet, int colours);
TAppPaletteKind PaletteKindFor(bool noColorSet, int colours);

// How one PC text attribute is shown: curses colour numbers (-1 when no
// colour is used) and the video attributes that stand in for what the
// colours cannot say.
struct TCellStyle {
    short fg = -1, bg = -1;
    bool bold = false, blink = false, reverse = false, underline = false, dim = false;
    friend bool operator==(const TCellStyle&, const TCellStyle&) = default;
};

// attr: low nibble foreground 0-15, bits 4-6 background 0-7, bit 7 blink,
// in the PC's colour order (1 blue, 4 red), which curses numbers the other
// way round (1 red, 4 blue). With sixteen colours the bright foregrounds are
// colours 8-15; with eight they are the normal colour in bold. Without
// colour, a light background is reverse video and a bright foreground bold,
// as on a monochrome PC screen.
TCellStyle MapAttribute(uint8_t attr, TColourMode mode);

// The curses colour number of a PC colour 0-7.
short CursesColour(int pcColour);
