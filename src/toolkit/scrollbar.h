#pragma once
#include <string>
#include "toolkit/view.h"

// Parts of a scroll bar under the mouse, and the steps they take.
enum TScrollBarPart {
    sbLeftArrow = 0,
    sbRightArrow = 1,
    sbPageLeft = 2,
    sbPageRight = 3,
    sbUpArrow = 4,
    sbDownArrow = 5,
    sbPageUp = 6,
    sbPageDown = 7,
    sbIndicator = 8,
    sbNowhere = -1
};

// A bar of arrows, page areas and a thumb that shows and sets a value in
// [minVal, maxVal]. Every change of the value is broadcast to the owner as
// cmScrollBarChanged; a click or key on it first broadcasts
// cmScrollBarClicked. A bar one cell wide is vertical.
class TScrollBar : public TView {
public:
    explicit TScrollBar(const TRect& bounds);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    virtual void ScrollDraw();  // tells the owner that the value changed
    virtual int ScrollStep(TScrollBarPart part);

    void SetParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
    void SetRange(int aMin, int aMax);
    void SetStep(int aPgStep, int aArStep);
    void SetValue(int aValue);
    // The wheel turned by notches (negative up): the value moves by
    // wheelSteps arrow steps a notch.
    void Wheel(int notches);
    bool Vertical() const { return size.x == 1; }

    int value = 0, minVal = 0, maxVal = 0, pgStep = 1, arStep = 1;
    int wheelSteps = 1;
    // Back arrow, forward arrow, page area, thumb.
    std::u32string chars;

private:
    int BarLength() const;  // cells along the bar, at least the two arrows
    bool HasThumb() const;
    int ThumbPos() const;  // the thumb's cell for the value
    void DrawPos(int pos);
    TScrollBarPart PartAt(TPoint local, int thumb) const;
    void TrackThumb(TEvent& event);
    bool HandleKey(TEvent& event);
};
