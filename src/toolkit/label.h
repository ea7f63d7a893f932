#pragma once
#include "toolkit/statictext.h"

// The caption of a control: its hot letter ('~' marks it) or a click
// focuses the linked control, and the caption is highlighted while the
// link has the focus.
class TLabel : public TStaticText {
public:
    TLabel(const TRect& bounds, const std::string& text, TView* link);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    bool Highlighted() const { return light; }

    TView* link;

private:
    void FocusLink(TEvent& event);
    bool LinkPresent() const;
    bool light = false;
};
