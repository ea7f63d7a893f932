#pragma once
#include <cstdint>
#include <string>
#include "toolkit/owned_view.h"
#include "ui/message_box.h"

// A green box with one line of text that shows what a run waits for; run
// modally with a CloseTick it is a notice that closes itself.
class TPromptWindow : public TMessageDialog {
public:
    TPromptWindow(const TRect& bounds, const std::string& title);
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    uint32_t CloseTick = 0;  // 0 = never
};

// A new prompt window, centred, not yet shown.
TOwnedView<TPromptWindow> PromptWindow(const std::string& title, const std::string& text);
// Shows text until the given number of ticks has passed or a key or the
// mouse is pressed.
void TimedNotice(const std::string& text, uint16_t ticks);
