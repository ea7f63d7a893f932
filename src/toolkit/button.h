#pragma once
#include <string>
#include "toolkit/view.h"

// Button flags.
constexpr uint8_t bfNormal = 0x00, bfDefault = 0x01, bfLeftJust = 0x02;
constexpr uint8_t bfBroadcast = 0x04, bfGrabFocus = 0x08;

// A button a dialog shows when an option bit asks for it.
struct TButtonKind {
    uint16_t option;
    const char* text;
    uint16_t command;
};

// A button with its shadow. It is pressed by a click (press and release on
// it), by Space while focused, by its hot letter, or, as the default button,
// by the cmDefault broadcast that Enter gives in a dialog. A focused normal
// button is the default while it has the focus. Pressing sends its command
// to the owner (or broadcasts it with bfBroadcast). A button whose command
// is switched off is drawn disabled and cannot be pressed.
class TButton : public TView {
public:
    TButton(const TRect& bounds, const std::string& title, uint16_t command, uint8_t flags);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;
    virtual void Press();
    void DrawState(bool down);
    void MakeDefault(bool enable);
    bool IsDefault() const { return amDefault; }

    std::string title;
    uint16_t command;
    uint8_t flags;

private:
    void PressIfEnabled(TEvent& event);
    void TrackMouse(TEvent& event);
    bool amDefault;
};
