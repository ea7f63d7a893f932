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

// Moves v as little as needed to lie inside limits (both in v's owner's
// cells), making it smaller only when it is larger than limits.
void MoveInside(TView* v, const TRect& limits);

// The area between the menu bar and the status line that holds the windows.
class TDesktop : public TGroup {
public:
    explicit TDesktop(const TRect& bounds);
    void HandleEvent(TEvent& event) override;
    virtual TBackground* InitBackground(const TRect& bounds);
    // Arrange the tileable windows over the extent r.
    void Tile(const TRect& r);
    void Cascade(const TRect& r);
    // After the desktop shrank: every window back inside it.
    void KeepWindowsInside();
    TBackground* background = nullptr;
};
