#pragma once
#include <cstdint>
#include <string>
#include "toolkit/view.h"

// The free-memory figure on the top line, shown with the option /D.
class TMemoryView : public TView {
public:
    explicit TMemoryView(const TRect& bounds);
    void Draw() override;
    const TPalette& GetPalette() const override;
    // Looks at the figure once a second, with the clock, and redraws when
    // it changed; the event loop wakes for the next second.
    virtual void Update();
    uint64_t Shown() const { return lastShown; }

private:
    uint64_t lastShown = 0;
    int lastSecond = -1;  // of the time of day, when the figure was last looked at
};

// The figure in bytes when it fits in width columns, else in the smallest
// of K, M and G (1024 each, rounded down) in which it fits.
std::string FreeMemoryText(uint64_t bytes, int width);
