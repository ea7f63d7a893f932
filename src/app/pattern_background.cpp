/*
 * Builds one row of the pattern character and writes it to every line of the view.
 */
#include "app/pattern_background.h"

TPatternBackground::TPatternBackground(const TRect& bounds, char32_t pattern, uint8_t attr)
    : TBackground(bounds, pattern), Attr(attr) {}

void TPatternBackground::Draw() {
    TDrawBuffer b(size.x > 0 ? size.x : 1);
    b.MoveChar(0, pattern, Attr, size.x);
    WriteLine(0, 0, size.x, size.y, b);
}
