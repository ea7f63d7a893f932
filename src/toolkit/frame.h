#pragma once
#include "toolkit/view.h"

class TWindow;

// The border of a window: a double line while the window is active (a
// single one while it is dragged or passive), the title centred on the top
// line, the window number, the close and zoom icons and the resize corner.
// Its mouse clicks close, zoom, move and resize the window.
class TFrame : public TView {
public:
    explicit TFrame(const TRect& bounds);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;

    // Where the icons sit on the top line (first column, three cells wide).
    static constexpr int closeIconX = 2;
    int ZoomIconX() const { return size.x - 5; }

private:
    void PostWindowCommand(uint16_t command, TWindow* w);
    TWindow* Window() const;
    bool Zoomed() const;
    void DragWindow(TEvent& event, uint8_t mode);
    bool TrackIcon(TEvent& event, int iconX);
};
