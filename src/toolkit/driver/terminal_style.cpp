#include "toolkit/driver/terminal_style.h"

TColourMode ColourModeFor(bool noColorSet, int colours) {
    if (noColorSet || colours < 8) return TColourMode::none;
    return colours >= 16 ? TColourMode::sixteen : TColourMode::eight;
}

TAppPaletteKind PaletteKindFor(bool noColorSet, int colours) {
    if (noColorSet) return apBlackWhite;
    return colours >= 8 ? apColor : apMonochrome;
}

short CursesColour(int pc) {
    // PC: black blue green cyan red magenta brown grey; curses: black red
    // green yellow blue magenta cyan white.
    static const short map[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return map[pc & 7];
}

TCellStyle MapAttribute(uint8_t attr, TColourMode mode) {
    TCellStyle s;
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    s.blink = attr & 0x80;
    switch (mode) {
    case TColourMode::sixteen:
        s.fg = short(CursesColour(fg) + (fg & 8));
        s.bg = CursesColour(bg);
        break;
    case TColourMode::eight:
        s.fg = CursesColour(fg);
        s.bg = CursesColour(bg);
        s.bold = fg & 8;
        break;
    case TColourMode::none:
        if (bg) {
            s.reverse = true;
            // Dark grey on grey is the dimmed (disabled) look; white on grey bright.
            s.bold = fg == 0x0F;
            s.dim = fg == 0x08;
        } else {
            s.bold = fg & 8;
            s.dim = fg == 0x08;
            if (s.dim) s.bold = false;
            s.underline = (fg & 7) == 1;  // blue on black underlines on a monochrome adapter
        }
        break;
    }
    return s;
}
