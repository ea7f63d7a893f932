/*
 * Draws a caption and passes clicks and its hot key on to the linked view. The highlight is not
 * set by the click itself: it follows the focus broadcasts, so it is right however the link gained
 * or lost the focus.
 */
#include "toolkit/label.h"
#include "toolkit/group.h"
#include "toolkit/controls.h"
#include "toolkit/text.h"

TLabel::TLabel(const TRect& bounds, const std::string& t, TView* l) : TStaticText(bounds, t), link(l) {
    // A label does not hold the focus itself, so it needs the passes before and after the focused
    // view to see its hot key.
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

const TPalette& TLabel::GetPalette() const {
    static const TPalette p = MakePalette({7, 8, 9, 9});
    return p;
}

void TLabel::Draw() {
    uint16_t color = light ? GetColor(0x0402) : GetColor(0x0301);
    TDrawBuffer b(std::max(size.x, 1));
    b.MoveChar(0, U' ', uint8_t(color), size.x);
    b.MoveCStr(1, GetText(), color);
    if (light && ShowMarkers()) b[0].ch = markFocusLeft;
    WriteLine(0, 0, size.x, 1, b);
}

// The link may have been taken out of the dialog before its label.
bool TLabel::LinkPresent() const { return link && owner && owner->IndexOf(link) >= 0; }

void TLabel::FocusLink(TEvent& event) {
    if (LinkPresent() && (link->options & ofSelectable) && !link->GetState(sfDisabled)) link->Focus();
    // The event is used up even when the link is gone or disabled.
    ClearEvent(event);
}

void TLabel::HandleEvent(TEvent& event) {
    TStaticText::HandleEvent(event);
    if (event.what == evMouseDown) {
        FocusLink(event);
    } else if (event.what == evKeyDown) {
        if (HotKeyPressed(*this, event, HotKey(GetText()))) FocusLink(event);
    } else if (event.what == evBroadcast &&
               (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus)) {
        // The link's own state is read, not the sender, so a broadcast about another view changes
        // nothing and causes no redraw.
        bool now = LinkPresent() && link->GetState(sfFocused);
        if (now != light) {
            light = now;
            DrawView();
        }
    }
}
