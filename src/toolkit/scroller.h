#pragma once
#include "toolkit/view.h"

class TScrollBar;

// A view onto a larger area: delta is the top-left cell of the area that
// shows, limit the area's size. The bars follow the limit and the view's
// size, and delta follows the bars. Several bar changes in a row draw once.
class TScroller : public TView {
public:
    TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);
    void ChangeBounds(const TRect& bounds) override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;
    virtual void ScrollDraw();  // delta takes the bars' values
    void ScrollTo(int x, int y);
    void SetLimit(int x, int y);

    TPoint delta, limit;
    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;

protected:
    void CheckDraw();
    int drawLock = 0;
    bool drawFlag = false;

private:
    void ShowBar(TScrollBar* bar);
};
