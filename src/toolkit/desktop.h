#pragma once
#include "toolkit/group.h"

// The desktop's pattern: every cell the same character.
class TBackground : public TView {
public:
    TBackground(const TRect& bounds, char32_t pattern);
    void Draw() override;
    const TPalette& GetPalette() const override;
    char32_t pattern;
};

// The area between the menu bar and the status line that holds the windows.
class TDesktop : public TGroup {
public:
    explicit TDesktop(const TRect& bounds);
    void HandleEvent(TEvent& event) override;
    virtual TBackground* InitBackground(const TRect& bounds);
    // Arrange the tileable windows over the extent r.
    void Tile(const TRect& r);
    void Cascade(const TRect& r);
    TBackground* background = nullptr;
};
