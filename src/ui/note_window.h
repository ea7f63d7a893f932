#pragma once
#include <cstdint>
#include "toolkit/owned_view.h"
#include "toolkit/window.h"
#include "ui/message_box.h"

// Shows instruction lines under a dialog or prompt.
class TNoteView : public TView {
public:
    TNoteView(const TRect& bounds, uint8_t count, const TNoteLines& lines);
    void Draw() override;
    uint8_t LineCount;
    TNoteLines Lines;
};

class TNoteWindow : public TWindow {
public:
    TNoteWindow(const TRect& bounds);
};

// A new note window with `count` (1 to 12) of the lines, centred, not yet shown.
TOwnedView<TNoteWindow> NoteWindow(uint8_t count, const TNoteLines& lines);
