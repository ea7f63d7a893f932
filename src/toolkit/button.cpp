#include "toolkit/button.h"
#include "toolkit/group.h"
#include "toolkit/controls.h"
#include "toolkit/text.h"

namespace {
constexpr char32_t shadowTop = U'▄', shadowSide = U'█', shadowBottom = U'▀';
}

TButton::TButton(const TRect& bounds, const std::string& t, uint16_t cmd, uint8_t f)
    : TView(bounds), title(t), command(cmd), flags(f), amDefault(f & bfDefault) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
    if (!CommandEnabled(command)) state |= sfDisabled;
}

const TPalette& TButton::GetPalette() const {
    static const TPalette p = MakePalette({10, 11, 12, 13, 14, 14, 14, 15});
    return p;
}

void TButton::Draw() { DrawState(false); }

// The face spans the columns 1 .. width-2 of every row but the last; the
// shadow is the right column and the last row, drawn in the shadow colour.
// Held down, the face moves one cell right and the shadow disappears.
void TButton::DrawState(bool down) {
    if (size.x < 2 || size.y < 1) return;
    uint16_t face = GetColor(0x0501);
    if (state & sfDisabled) face = GetColor(0x0404);
    else if (state & sfActive) {
        if (state & sfSelected) face = GetColor(0x0703);
        else if (amDefault) face = GetColor(0x0602);
    }
    uint8_t shadow = uint8_t(GetColor(8));
    bool markers = ShowMarkers();
    int s = size.x - 1;
    int titleRow = size.y / 2 - 1;
    TDrawBuffer b(size_t(size.x));
    for (int y = 0; y + 1 < size.y; ++y) {
        b.MoveChar(0, U' ', uint8_t(face), size.x);
        b[0].attr = shadow;
        int indent;
        if (down) {
            b[1].attr = shadow;
            indent = 2;
        } else {
            b[s].attr = shadow;
            if (!markers) b[s].ch = y == 0 ? shadowTop : shadowSide;
            indent = 1;
        }
        if (y == titleRow) {
            int l = 1;
            if (!(flags & bfLeftJust)) l = std::max(1, (s - int(CStrLen(title)) - 1) / 2);
            // The title never runs into the shadow column.
            TDrawBuffer t(size_t(std::max(s - indent - l, 0)));
            for (size_t i = 0; i < t.Size(); ++i) t[i] = b[size_t(indent) + size_t(l) + i];
            t.MoveCStr(0, title, face);
            b.MoveBuf(indent + l, t.Data(), t.Size());
            if (markers && !down) {
                bool focus = state & sfSelected;
                b[0].ch = focus ? markFocusLeft : amDefault ? markDefaultLeft : U' ';
                b[s].ch = focus ? markFocusRight : amDefault ? markDefaultRight : U' ';
            }
        }
        if (markers && !down && s >= 2) {
            b[1].ch = U'[';
            b[s - 1].ch = U']';
        }
        WriteLine(0, y, size.x, 1, b);
    }
    b.MoveChar(0, U' ', shadow, 2);
    b.MoveChar(2, down || markers ? U' ' : shadowBottom, shadow, std::max(s - 1, 0));
    WriteLine(0, size.y - 1, size.x, 1, b);
}

void TButton::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfSelected | sfActive | sfDisabled)) DrawView();
    if (aState & sfFocused) MakeDefault(enable);
}

// A normal button takes the default role from the dialog's default button
// while it has the focus, and hands it back when it loses the focus.
void TButton::MakeDefault(bool enable) {
    if (flags & bfDefault) return;
    Message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    amDefault = enable;
    DrawView();
}

void TButton::Press() {
    Message(owner, evBroadcast, cmRecordHistory, nullptr);
    if (flags & bfBroadcast) {
        Message(owner, evBroadcast, command, this);
    } else {
        TEvent e;
        e.what = evCommand;
        e.message.command = command;
        e.message.infoPtr = this;
        PutEvent(e);
    }
}

void TButton::PressIfEnabled(TEvent& event) {
    if (!(state & sfDisabled)) Press();
    ClearEvent(event);
}

void TButton::TrackMouse(TEvent& event) {
    // The face is the clickable part: the shadow row and columns are not.
    TRect click(1, 0, size.x, size.y - 1);
    bool down = false;
    do {
        bool inside = click.Contains(MakeLocal(event.mouse.where));
        if (inside != down) {
            down = inside;
            DrawState(down);
        }
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    if (click.Contains(MakeLocal(event.mouse.where))) {
        DrawState(false);
        Press();
    } else if (down) {
        DrawState(false);
    }
}

void TButton::HandleEvent(TEvent& event) {
    if (event.what == evMouseDown) {
        TRect click(1, 0, size.x, size.y - 1);
        if (!click.Contains(MakeLocal(event.mouse.where))) {
            ClearEvent(event);
            return;
        }
        // A click presses the button without taking the focus from the
        // field being edited, unless the button asks to grab it.
        if (flags & bfGrabFocus) TView::HandleEvent(event);
        if (!(state & sfDisabled)) TrackMouse(event);
        ClearEvent(event);
        return;
    }
    TView::HandleEvent(event);
    if (event.what == evKeyDown) {
        bool space = (state & sfFocused) && event.keyDown.CharCode() == ' ';
        if (space || HotKeyPressed(*this, event, HotKey(title))) PressIfEnabled(event);
    } else if (event.what == evBroadcast) {
        switch (event.message.command) {
        case cmDefault:
            if (amDefault && !(state & sfDisabled)) PressIfEnabled(event);
            break;
        case cmGrabDefault:
        case cmReleaseDefault:
            if ((flags & bfDefault) && event.message.infoPtr != this) {
                amDefault = event.message.command == cmReleaseDefault;
                DrawView();
            }
            break;
        case cmCommandSetChanged:
            if (bool(state & sfDisabled) == CommandEnabled(command)) SetState(sfDisabled, !CommandEnabled(command));
            break;
        default:
            break;
        }
    }
}
