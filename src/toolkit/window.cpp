/*
 * Makes a group into a window by adding a frame, a size limit, zooming and the handling of window
 * commands. An event goes to the group first, and the window acts on what is left. SetState
 * switches the shared window commands on and off with the selection, so they follow the selected
 * window.
 */
#include "toolkit/window.h"
#include <cstdint>
#include "toolkit/frame.h"
#include "toolkit/scrollbar.h"

TWindow::TWindow(const TRect& bounds, const std::string& aTitle, int16_t aNumber)
    : TGroup(bounds), zoomRect(bounds), number(aNumber), title(aTitle) {
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = gfGrowAll | gfGrowRel;
    frame = InitFrame(GetExtent());
    if (frame) Insert(frame);
}

TWindow::~TWindow() {
    // Leave the owner while still a window, so that losing the selection
    // switches the window commands off.
    if (owner) owner->Remove(this);
}

TFrame* TWindow::InitFrame(const TRect& bounds) { return new TFrame(bounds); }

const TPalette& TWindow::GetPalette() const {
    switch (palette) {
    case wpCyanWindow:
        return CyanWindowPalette();
    case wpGrayWindow:
        return GrayWindowPalette();
    default:
        return BlueWindowPalette();
    }
}

const std::string& TWindow::GetTitle(int) { return title; }

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
    TView::SizeLimits(min, max);
    min = MinWinSize;
}

// Valid may refuse. Otherwise the window deletes itself, so it must have been made with new, and
// callers must not touch it afterwards.
void TWindow::Close() {
    if (Valid(cmClose)) delete this;
}

void TWindow::Zoom() {
    TPoint minSize, maxSize;
    SizeLimits(minSize, maxSize);
    // The size alone tells whether the window is zoomed. In an owner of 80 by 23, a window of 40
    // by 10 is saved and enlarged; the next call finds the full size and returns to zoomRect.
    if (size != maxSize) {
        zoomRect = GetBounds();
        Locate(TRect(0, 0, maxSize.x, maxSize.y));
    } else {
        Locate(zoomRect);
    }
}

void TWindow::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.what == evCommand) {
        // Read now, because ClearEvent overwrites it. A null pointer means the command is for
        // whichever window gets it.
        void* info = event.message.infoPtr;
        bool forMe = info == nullptr || info == this;
        switch (event.message.command) {
        case cmResize:
            if ((flags & (wfMove | wfGrow)) && owner) {
                TPoint minSize, maxSize;
                SizeLimits(minSize, maxSize);
                // The event is a command, not a mouse press, so DragView takes its keyboard
                // branch. wfMove and wfGrow have the same values as dmDragMove and dmDragGrow and
                // can be passed on as they are.
                DragView(event, uint8_t(dragMode | (flags & (wfMove | wfGrow))), owner->GetExtent(), minSize, maxSize);
                ClearEvent(event);
            }
            break;
        case cmClose:
            if ((flags & wfClose) && forMe) {
                ClearEvent(event);
                // A modal window is not deleted here; it queues cmCancel instead.
                if (state & sfModal) {
                    TEvent e;
                    e.what = evCommand;
                    e.message.command = cmCancel;
                    PutEvent(e);
                } else {
                    Close();  // may delete this window: nothing of it is touched after
                }
            }
            break;
        case cmZoom:
            if ((flags & wfZoom) && forMe) {
                Zoom();
                ClearEvent(event);
            }
            break;
        default:
            break;
        }
    } else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbTab) {
            SelectNext(false);
            ClearEvent(event);
        } else if (event.keyDown.keyCode == kbShiftTab) {
            SelectNext(true);
            ClearEvent(event);
        }
    } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum &&
               *static_cast<const int16_t*>(event.message.infoPtr) == number && number != wnNoNumber &&
               (options & ofSelectable)) {
        // The sender passes the address of an int16_t, and clearing the event names this window as
        // the answer.
        Select();
        ClearEvent(event);
    }
}

void TWindow::SetState(uint16_t aState, bool enable) {
    TGroup::SetState(aState, enable);
    // A modal window is not selectable, so its owner does not choose a new
    // current view when it is hidden or taken out: give up the selection
    // here, so that the window commands go off with it.
    if (aState == sfVisible && !enable && (state & sfSelected) && !(options & ofSelectable) && owner &&
        owner->Current() == this)
        SetState(sfSelected, false);
    if (!(aState & sfSelected)) return;
    // This nested call returns at the test above, as sfActive does not include sfSelected.
    SetState(sfActive, enable);
    auto command = [enable](uint16_t c) {
        if (enable) EnableCommand(c);
        else DisableCommand(c);
    };
    command(cmNext);
    command(cmPrev);
    // The flags must be the same when the selection is lost as when it was gained, or a command
    // stays switched on.
    if (flags & wfClose) command(cmClose);
    if (flags & wfZoom) command(cmZoom);
    if (flags & (wfMove | wfGrow)) command(cmResize);
}

TScrollBar* TWindow::StandardScrollBar(uint16_t aOptions) {
    // The bar leaves the frame's corners free: in a window of 40 by 10, a vertical one takes
    // column 39, rows 1 to 8, and a horizontal one row 9, columns 2 to 37.
    TRect r = GetExtent();
    if (aOptions & sbVertical) r = TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1);
    else r = TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
    auto* bar = new TScrollBar(r);
    // A bar that handles the keyboard hears the keys after the focused view.
    if (aOptions & sbHandleKeyboard) bar->options |= ofPostProcess;
    Insert(bar);
    return bar;
}
