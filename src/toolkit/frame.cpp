#include "toolkit/frame.h"
#include <algorithm>
#include <string>
#include "toolkit/group.h"
#include "toolkit/text.h"
#include "toolkit/window.h"

namespace {
// The line characters: corners, horizontal and vertical, single and double.
struct TLineSet {
    char32_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr TLineSet singleLine{U'┌', U'┐', U'└', U'┘', U'─', U'│'};
constexpr TLineSet doubleLine{U'╔', U'╗', U'╚', U'╝', U'═', U'║'};

// Frame colour indexes: passive frame and title, active frame and title, icons.
constexpr uint8_t cPassiveFrame = 1, cPassiveTitle = 2, cActiveFrame = 3, cActiveTitle = 4, cIcons = 5;
}

TFrame::TFrame(const TRect& bounds) : TView(bounds) { growMode = gfGrowHiX | gfGrowHiY; }

const TPalette& TFrame::GetPalette() const {
    static const TPalette p = MakePalette({1, 1, 2, 2, 3});
    return p;
}

TWindow* TFrame::Window() const { return dynamic_cast<TWindow*>(owner); }

bool TFrame::Zoomed() const {
    TWindow* w = Window();
    if (!w) return false;
    TPoint minSize, maxSize;
    w->SizeLimits(minSize, maxSize);
    return w->size == maxSize;
}

void TFrame::Draw() {
    if (size.x <= 0 || size.y <= 0) return;
    uint8_t frameColor, titleColor;
    const TLineSet* lines = &singleLine;
    if (state & sfDragging) {
        frameColor = titleColor = MapColor(cIcons);
    } else if (!(state & sfActive)) {
        frameColor = MapColor(cPassiveFrame);
        titleColor = MapColor(cPassiveTitle);
    } else {
        frameColor = MapColor(cActiveFrame);
        titleColor = MapColor(cActiveTitle);
        lines = &doubleLine;
    }
    uint8_t iconColor = MapColor(cIcons);
    bool iconsShown = (state & sfActive) && !(state & sfDragging);
    TWindow* w = Window();
    TDrawBuffer b(size.x);

    // The top line: corners, title, number and icons.
    b.MoveChar(0, lines->horizontal, frameColor, size.x);
    b.PutChar(0, lines->topLeft);
    b.PutChar(size.x - 1, lines->topRight);
    if (w) {
        // The number stands left of the zoom icon (or of the corner).
        std::string digits = w->number != wnNoNumber && w->number > 0 ? std::to_string(w->number) : "";
        int numberEnd = (w->flags & wfZoom) ? size.x - 7 : size.x - 3;
        int numberAt = numberEnd - int(digits.size()) + 1;
        bool numberShown = !digits.empty() && numberAt > 0;
        // The title with a blank on each side goes between the close icon
        // and the number (or the zoom icon), centred on the line when it
        // can be; a long one keeps its end, where a path has its file name.
        int lastBlank = numberShown ? std::min(size.x - 6, numberAt - 1) : size.x - 6;
        int room = lastBlank - 6;
        if (room > 0) {
            std::string title = KeepTail(w->GetTitle(room), size_t(room));
            int len = int(TextWidth(title));
            if (len > 0) {
                int at = std::clamp((size.x - len) / 2, 6, lastBlank - len);
                b.MoveChar(at - 1, U' ', titleColor, 1);
                b.MoveStr(at, title, titleColor, len);
                b.MoveChar(at + len, U' ', titleColor, 1);
            }
        }
        if (numberShown) b.MoveStr(numberAt, digits, frameColor);
        if (iconsShown && (w->flags & wfClose) && size.x > closeIconX + 3)
            b.MoveCStr(closeIconX, "[~■~]", uint16_t(frameColor | iconColor << 8));
        if (iconsShown && (w->flags & wfZoom) && ZoomIconX() > closeIconX + 3)
            b.MoveCStr(ZoomIconX(), Zoomed() ? "[~↕~]" : "[~↑~]", uint16_t(frameColor | iconColor << 8));
    }
    WriteLine(0, 0, size.x, 1, b);

    // The sides, with the window's inside blank where no view covers it.
    if (size.y > 2) {
        b.MoveChar(0, U' ', frameColor, size.x);
        b.PutChar(0, lines->vertical);
        b.PutChar(size.x - 1, lines->vertical);
        WriteLine(0, 1, size.x, size.y - 2, b);
    }

    // The bottom line, with the resize corner.
    if (size.y > 1) {
        b.MoveChar(0, lines->horizontal, frameColor, size.x);
        b.PutChar(0, lines->bottomLeft);
        b.PutChar(size.x - 1, lines->bottomRight);
        if (iconsShown && w && (w->flags & wfGrow) && size.x >= 2) {
            b.MoveChar(size.x - 2, U'─', iconColor, 1);
            b.MoveChar(size.x - 1, U'┘', iconColor, 1);
        }
        WriteLine(0, size.y - 1, size.x, 1, b);
    }
}

void TFrame::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfActive | sfDragging)) DrawView();
}

// Follows the mouse until the button is released; true when it was
// released over the icon that starts at iconX on the top line.
bool TFrame::TrackIcon(TEvent& event, int iconX) {
    TPoint p;
    do {
        p = MakeLocal(event.mouse.where);
    } while (MouseEvent(event, evMouseMove));
    p = MakeLocal(event.mouse.where);
    return p.y == 0 && p.x >= iconX && p.x < iconX + 3;
}

void TFrame::DragWindow(TEvent& event, uint8_t mode) {
    TWindow* w = Window();
    TRect limits = w->owner ? w->owner->GetExtent() : TRect(0, 0, 0, 0);
    TPoint minSize, maxSize;
    w->SizeLimits(minSize, maxSize);
    w->DragView(event, uint8_t(w->dragMode | mode), limits, minSize, maxSize);
    ClearEvent(event);
}

// The icon's command goes to its window only, after the click is over.
void TFrame::PostWindowCommand(uint16_t command, TWindow* w) {
    TEvent e;
    e.what = evCommand;
    e.message.command = command;
    e.message.infoPtr = w;
    PutEvent(e);
}

void TFrame::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    TWindow* w = Window();
    if (!w || event.what != evMouseDown) return;
    TPoint p = MakeLocal(event.mouse.where);
    bool active = state & sfActive;
    if (p.y == 0) {
        if (active && (w->flags & wfClose) && p.x >= closeIconX && p.x < closeIconX + 3) {
            if (TrackIcon(event, closeIconX)) PostWindowCommand(cmClose, w);
            ClearEvent(event);
        } else if (active && (w->flags & wfZoom) &&
                   (event.mouse.doubleClick || (p.x >= ZoomIconX() && p.x < ZoomIconX() + 3))) {
            if (event.mouse.doubleClick || TrackIcon(event, ZoomIconX())) PostWindowCommand(cmZoom, w);
            ClearEvent(event);
        } else if (w->flags & wfMove) {
            DragWindow(event, dmDragMove);
        }
    } else if (active && p.x >= size.x - 2 && p.y >= size.y - 1 && (w->flags & wfGrow)) {
        DragWindow(event, dmDragGrow);
    }
}
