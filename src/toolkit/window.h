#pragma once
#include <string>
#include "toolkit/group.h"

class TFrame;
class TScrollBar;

// Window flags.
constexpr uint8_t wfMove = 0x01, wfGrow = 0x02, wfClose = 0x04, wfZoom = 0x08;
constexpr int16_t wnNoNumber = 0;

// Window palettes.
enum TWindowPalette { wpBlueWindow = 0, wpCyanWindow = 1, wpGrayWindow = 2 };

// A framed group with a title, a number (Alt+number selects it), close and
// zoom icons; it moves and resizes by mouse and by cmResize with the arrow
// keys, zooms, and keeps a minimum size.
class TWindow : public TGroup {
public:
    TWindow(const TRect& bounds, const std::string& title, int16_t number);
    ~TWindow() override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;
    void SizeLimits(TPoint& min, TPoint& max) override;
    virtual TFrame* InitFrame(const TRect& bounds);
    virtual void Close();
    virtual void Zoom();
    virtual const std::string& GetTitle(int maxSize);
    // A scroll bar on the frame's right (vertical) or bottom edge.
    TScrollBar* StandardScrollBar(uint16_t options);

    uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect zoomRect;
    int16_t number;
    int palette = wpBlueWindow;
    TFrame* frame = nullptr;
    std::string title;
};

constexpr uint16_t sbHorizontal = 0x0000, sbVertical = 0x0001, sbHandleKeyboard = 0x0002;
