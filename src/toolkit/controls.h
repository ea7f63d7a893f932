#pragma once
#include "toolkit/event.h"

class TGroup;
class TView;

// The focused control at the end of the group's focus chain takes typed
// characters (an input line): a plain letter is then text, not a hot key.
bool FocusTakesText(const TGroup* group);

// The key chooses the control with this hot letter: Alt+letter always; the
// letter alone when the control itself has the focus, or in its owner's
// post-process phase while the focused control does not take text.
bool HotKeyPressed(const TView& view, const TEvent& event, char hot);

// On a monochrome screen the colours do not tell the focused and the
// default control apart, so markers beside them do: » « for the focused
// control, → ← for the default button.
bool ShowMarkers();
constexpr char32_t markFocusLeft = U'»', markFocusRight = U'«';
constexpr char32_t markDefaultLeft = U'→', markDefaultRight = U'←';
