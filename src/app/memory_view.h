#pragma once
#include <cstdint>
#include "toolkit/view.h"

// The free-memory figure on the top line, shown with the option /D.
class TMemoryView : public TView {
public:
    explicit TMemoryView(const TRect& bounds);
    void Draw() override;
    const TPalette& GetPalette() const override;
    virtual void Update();
    uint32_t Shown() const { return lastShown; }
private:
    uint32_t lastShown = 0;
};
