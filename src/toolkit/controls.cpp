/*
 * Decides whether a key event chooses a control, from the key, its shift state, the owner's phase
 * and where the focus lies.
 */
#include "toolkit/controls.h"
#include <cctype>
#include "toolkit/group.h"
#include "toolkit/inputline.h"
#include "toolkit/program.h"

bool FocusTakesText(const TGroup* group) {
    // Follows Current through nested groups to the innermost view; no group or no current view
    // gives false.
    const TView* v = group ? group->Current() : nullptr;
    while (auto* g = dynamic_cast<const TGroup*>(v)) v = g->Current();
    return dynamic_cast<const TInputLine*>(v) != nullptr;
}

bool HotKeyPressed(const TView& view, const TEvent& event, char hot) {
    if (event.what != evKeyDown || hot == 0) return false;
    uint16_t alt = GetAltCode(hot);
    if (alt != 0 && event.keyDown.keyCode == alt) return true;
    char typed = char(std::toupper(event.keyDown.CharCode()));
    if (typed != hot) return false;
    // Some terminals report Alt+letter as the letter with the Alt shift bit.
    if (event.keyDown.shift & kbAltShift) return true;
    // Alt was accepted above; a letter typed with Ctrl does not count as a plain one.
    if (event.keyDown.shift & kbCtrlShift) return false;
    if (!view.owner) return false;
    if (view.owner->phase == phFocused) return view.GetState(sfFocused);
    return view.owner->phase == phPostProcess && !FocusTakesText(view.owner);
}

bool ShowMarkers() { return TProgram::appPalette == apMonochrome; }
