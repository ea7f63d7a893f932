#pragma once
#include <string>
#include "toolkit/view.h"

// What the tablet's line lost since it was opened ("3 unreadable records,
// 120 bytes lost"), on the top line just left of the coordinates, in the
// room the menu bar (and the free-memory figure) leave there. It takes as
// many columns as its text and none while there is nothing to tell.
class TTabletNotice : public TView {
public:
    TTabletNotice();
    void Draw() override;
    // Reads the tablet's troubles and moves, grows or hides to show them
    // left of the coordinate display (at screen column coordsLeft).
    void Update(int coordsLeft);
    const std::string& Text() const { return text; }

private:
    std::string text;
};

// The first top-line column free of the menu bar's titles and the
// free-memory figure, with a blank after them.
int TopLineFreeColumn();
