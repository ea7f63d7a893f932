#pragma once
#include <vector>
#include "toolkit/geometry.h"

class TView;

// Which view shows at each screen cell, and which cells lie in a shadow.
// A view writes only the cells it owns, so covered parts of views under
// windows are never overwritten. Rebuilt when views move, appear, vanish or
// change their order.
class TExposure {
public:
    static void SetRoot(TView* root);
    static TView* Root();
    static void Invalidate();  // the layout changed: rebuild and redraw all
    static bool RedrawNeeded();
    static void RedrawDone();
    static TView* OwnerAt(int x, int y);
    static bool ShadowAt(int x, int y);
    static bool Owns(const TView* v, int x, int y);         // the cell shows v itself
    static bool ShowsPartOf(const TView* v, int x, int y);  // v or one of its children
private:
    static void Rebuild();
};
