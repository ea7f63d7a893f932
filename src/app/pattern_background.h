#pragma once
#include "toolkit/desktop.h"

// The desktop's background written in one attribute directly, not through
// the palette.
class TPatternBackground : public TBackground {
public:
    TPatternBackground(const TRect& bounds, char32_t pattern, uint8_t attr);
    void Draw() override;
    uint8_t Attr;
};

// Code page 437's dark shade in dark grey on blue.
constexpr char32_t DesktopPattern = U'▓';
constexpr uint8_t DesktopAttr = 0x18;
