#pragma once
// A screen laid out as the program's, for the tests of the terminal
// output: the tests compose it themselves so that they need no
// application object.
#include <cstdint>
#include <string>
#include "toolkit/screen.h"
#include "toolkit/text.h"

// The text's cells from (x, y) on, cut at the screen's right edge.
inline void Put(TScreen& s, int x, int y, const std::string& utf8, uint8_t attr) {
    for (char32_t c : CellText(utf8))
        if (x < s.Width()) s.Set(x++, y, TScreenCell{c, attr});
}

// The program's screen with the coordinates on the top line and a run's
// keys on the status line.
inline void ProgramPicture(TScreen& s, int width, int height) {
    s.Resize(width, height);
    for (int y = 1; y < height - 1; ++y)
        for (int x = 0; x < width; ++x) s.Set(x, y, TScreenCell{U'▓', 0x18});
    Put(s, 0, 0, std::string(width, ' '), 0x70);
    Put(s, 0, 0, " File  Setup  Digitize  Window  Help", 0x70);
    Put(s, width - 24, 0, "     123.45      678.90 ", 0x70);
    Put(s, 0, height - 1, std::string(width, ' '), 0x70);
    Put(s, 0, height - 1, " F1 Help │ F3 End run", 0x70);
}
