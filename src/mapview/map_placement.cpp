#include "mapview/map_placement.h"
#include <algorithm>
#include "host/host.h"
#include "mapview/live_map.h"
#include "mapview/map_window.h"
#include "settings/settings.h"
#include "toolkit/group.h"
#include "ui/note_window.h"

namespace {
// The smallest Map window worth drawing in.
constexpr int leastWidth = 30, leastHeight = 8;
// A window's shadow: two columns right of it, one row under it.
constexpr int shadowColumns = 2, shadowRows = 1;

bool Overlap(const TRect& a, const TRect& b) {
    TRect r = a;
    r.Intersect(b);
    return !r.Empty();
}

// The area without the notes in it: cut at the top edge of a note that
// starts inside it, else below the note.
TRect AvoidNotes(TRect area, const std::vector<TRect>& notes) {
    for (const TRect& n : notes) {
        if (!Overlap(area, n)) continue;
        if (n.a.y > area.a.y) area.b.y = n.a.y;
        else area.a.y = std::max(area.a.y, n.b.y);
    }
    return area;
}

// "map.runs = off" in the setup's companion file: the user would rather
// open the Map window himself (on a slow link, say).
bool RunsOpenTheMap() { return Settings.Companion.Get("map.runs", "on") != "off"; }

bool LargeEnough(const TRect& r) { return r.Width() >= leastWidth && r.Height() >= leastHeight; }
long Area(const TRect& r) { return long(r.Width()) * r.Height(); }
}

TRect MapBoundsBeside(const TRect& desktop, const TRect& prompt, const std::vector<TRect>& notes) {
    TRect taken = prompt;
    taken.b.x += shadowColumns;
    taken.b.y += shadowRows;
    TRect below(desktop.a.x, taken.b.y, desktop.b.x, desktop.b.y);
    const TRect candidates[] = {
        AvoidNotes(below, notes),
        AvoidNotes(TRect(taken.b.x, desktop.a.y, desktop.b.x, desktop.b.y), notes),
        AvoidNotes(TRect(desktop.a.x, desktop.a.y, prompt.a.x, desktop.b.y), notes),
    };
    const TRect* best = nullptr;
    for (const TRect& c : candidates)
        if (LargeEnough(c) && (!best || Area(c) > Area(*best))) best = &c;
    return best ? *best : below;
}

void PlaceLiveMapBeside(const TView* prompt) {
    TMapViewWindow* map = LiveMap();
    if (!map || !map->owner) return;
    std::vector<TRect> notes;
    TView* topNote = nullptr;
    for (TView* v : map->owner->Children())
        if (dynamic_cast<TNoteWindow*>(v) && v->GetState(sfVisible)) {
            notes.push_back(v->GetBounds());
            topNote = v;
        }
    map->Locate(MapBoundsBeside(map->owner->GetExtent(), prompt->GetBounds(), notes));
    // Over the notes, where it covers one; the prompt stays over it.
    const auto& order = map->owner->Children();
    if (topNote && std::find(order.begin(), order.end(), map) < std::find(order.begin(), order.end(), topNote))
        map->PutInFrontOf(topNote);
}

TLiveMapBeside::TLiveMapBeside(const TView* prompt) {
    if (!LiveMap() && RunsOpenTheMap() && !Host().memory->LowMemory()) ShowLiveMap();
    SetLiveMapPrompt(prompt);
}

TLiveMapBeside::~TLiveMapBeside() { SetLiveMapPrompt(nullptr); }
