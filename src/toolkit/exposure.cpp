/*
 * Paints the view tree from the root into two arrays with one entry per screen cell, so that the
 * view painted last on a cell becomes its owner. Invalidate only marks the map stale; the next
 * query rebuilds it, because the queries all reach the map through OwnerAt. The redraw flag is
 * separate and stays set until RedrawDone, even if a query has rebuilt the map meanwhile.
 */
#include "toolkit/exposure.h"
#include "toolkit/group.h"
#include "toolkit/screen.h"

namespace {
TView* root = nullptr;
bool stale = true;
bool redraw = true;
int mapWidth = 0, mapHeight = 0;
std::vector<TView*> owners;
std::vector<bool> shadows;

// Where the map keeps screen cell (x, y), which lies on the screen.
size_t Cell(int x, int y) { return size_t(y) * size_t(mapWidth) + size_t(x); }

// clip is the part of the owner that is on view. Children come after their group, so they take its
// cells, and a later child takes those of an earlier one.
void Paint(TView* v, TRect clip) {
    if (!(v->state & sfVisible)) return;
    TRect r(v->MakeGlobal({0, 0}), v->MakeGlobal(v->size));
    TRect shadowClip = clip;
    r.Intersect(clip);
    for (int y = std::max(r.a.y, 0); y < std::min(r.b.y, mapHeight); ++y)
        for (int x = std::max(r.a.x, 0); x < std::min(r.b.x, mapWidth); ++x) {
            owners[Cell(x, y)] = v;
            // A view in front wipes out shadows cast here by views painted before it.
            shadows[Cell(x, y)] = false;
        }
    if (auto* g = dynamic_cast<TGroup*>(v))
        if (!r.Empty())
            for (TView* child : g->Children()) Paint(child, r);
    if (v->state & sfShadow) {
        TPoint a = v->MakeGlobal({0, 0});
        // A 10x5 view at (4, 2) shades columns 14-15 of rows 3-7 and columns 6-13 of row 7.
        TRect right(a.x + v->size.x, a.y + 1, a.x + v->size.x + 2, a.y + v->size.y + 1);
        TRect bottom(a.x + 2, a.y + v->size.y, a.x + v->size.x, a.y + v->size.y + 1);
        for (TRect s : {right, bottom}) {
            s.Intersect(shadowClip);
            for (int y = std::max(s.a.y, 0); y < std::min(s.b.y, mapHeight); ++y)
                for (int x = std::max(s.a.x, 0); x < std::min(s.b.x, mapWidth); ++x) shadows[Cell(x, y)] = true;
        }
    }
}
}

void TExposure::SetRoot(TView* r) {
    root = r;
    Invalidate();
}

TView* TExposure::Root() { return root; }

void TExposure::Invalidate() {
    stale = true;
    redraw = true;
}

bool TExposure::RedrawNeeded() { return redraw; }
void TExposure::RedrawDone() { redraw = false; }

void TExposure::Rebuild() {
    TScreen& screen = TheScreen();
    mapWidth = screen.Width();
    mapHeight = screen.Height();
    owners.assign(size_t(mapWidth) * size_t(mapHeight), nullptr);
    shadows.assign(size_t(mapWidth) * size_t(mapHeight), false);
    if (root) Paint(root, TRect(0, 0, mapWidth, mapHeight));
    stale = false;
}

TView* TExposure::OwnerAt(int x, int y) {
    // Comparing the sizes catches a resized screen even when nobody called Invalidate.
    if (stale || mapWidth != TheScreen().Width() || mapHeight != TheScreen().Height()) Rebuild();
    if (x < 0 || y < 0 || x >= mapWidth || y >= mapHeight) return nullptr;
    return owners[Cell(x, y)];
}

bool TExposure::ShadowAt(int x, int y) {
    // An owner proves that the cell is on the map and the map is fresh, so the index below is
    // valid.
    if (!OwnerAt(x, y)) return false;
    return shadows[Cell(x, y)];
}

bool TExposure::Owns(const TView* v, int x, int y) { return OwnerAt(x, y) == v; }

bool TExposure::ShowsPartOf(const TView* v, int x, int y) {
    for (const TView* p = OwnerAt(x, y); p; p = p->owner)
        if (p == v) return true;
    return false;
}
