#pragma once
#include <initializer_list>
#include "toolkit/window.h"

// A window in the grey dialog colours that runs modally: it ends on cmOK,
// cmCancel, cmYes and cmNo; Esc gives cmCancel; Enter broadcasts cmDefault,
// which the default button answers.
class TDialog : public TWindow {
public:
    TDialog(const TRect& bounds, const std::string& title);
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    bool Valid(uint16_t command) override;

protected:
    // A command event among `commands` ends the modal run with it.
    void EndModalOn(TEvent& event, std::initializer_list<uint16_t> commands);
};
