/*
 * Shows the items of one definition and turns clicks and keys on them into commands. Update
 * follows the help context and has FindItems choose the definition; drawing, hit testing and key
 * lookup all go through Items. DrawSelect, ItemAt and HintRoom each add up the item widths in the
 * same way, so a change of layout must be made in all three.
 */
#include "toolkit/statusline.h"
#include "toolkit/modal.h"
#include "toolkit/text.h"

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> d) : TView(bounds), defs(std::move(d)) {
    // Keys must reach this line ahead of the focused view for HandleEvent to turn them into
    // commands.
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    FindItems();
}

const TPalette& TStatusLine::GetPalette() const {
    static const TPalette p = MakePalette({0x02, 0x03, 0x04, 0x05, 0x06, 0x07});
    return p;
}

const std::vector<TStatusItem>& TStatusLine::Items() const {
    static const std::vector<TStatusItem> none;
    return currentDef ? currentDef->items : none;
}

// The first definition whose range holds the context wins, so a narrow range must stand before a
// wide one around it. With no match there are no items. The pointer goes into defs, which must not
// be rearranged while it is in use.
void TStatusLine::FindItems() {
    currentDef = nullptr;
    for (const TStatusDef& d : defs)
        if (context >= d.min && context <= d.max) {
            currentDef = &d;
            return;
        }
}

std::string TStatusLine::Hint(uint16_t) { return {}; }

void TStatusLine::Draw() { DrawSelect(nullptr); }

// The selected item is known by its address, so it must come from Items; null highlights none.
void TStatusLine::DrawSelect(const TStatusItem* selected) {
    TDrawBuffer b(size.x > 0 ? size.x : 1);
    uint16_t cNormal = GetColor(0x0301);
    uint16_t cSelect = GetColor(0x0604);
    uint16_t cNormDisabled = GetColor(0x0202);
    uint16_t cSelDisabled = GetColor(0x0505);
    b.MoveChar(0, U' ', uint8_t(cNormal), size.x);
    int i = 0;
    for (const TStatusItem& item : Items()) {
        if (item.text.empty()) continue;
        int l = int(CStrLen(item.text));
        if (i + l < size.x) {
            bool enabled = CommandEnabled(item.command);
            uint16_t color =
                &item == selected ? (enabled ? cSelect : cSelDisabled) : (enabled ? cNormal : cNormDisabled);
            b.MoveChar(i, U' ', uint8_t(color), 1);
            b.MoveCStr(i + 1, item.text, color);
            b.MoveChar(i + l + 1, U' ', uint8_t(color), 1);
        }
        // An item takes its text and a blank on each side: 6 cells of text use 8. The position
        // moves on even for an item that did not fit, so nothing after it is shown either, the
        // hint included.
        i += l + 2;
    }
    if (i < size.x - 2) {
        std::string hint = Hint(context);
        if (!hint.empty()) {
            b.MoveChar(i, U'│', uint8_t(cNormal), 1);
            i += 2;
            b.MoveStr(i, hint, uint8_t(cNormal), size.x - i);
        }
    }
    WriteLine(0, 0, size.x, 1, b);
}

// Items of 6 and 8 cells take 8 + 10 = 18; a line of 80 then leaves 60 after the separator and its
// blank.
int TStatusLine::HintRoom() const {
    int i = 0;
    for (const TStatusItem& item : Items())
        if (!item.text.empty()) i += int(CStrLen(item.text)) + 2;
    return i < size.x - 2 ? size.x - i - 2 : 0;
}

const TStatusItem* TStatusLine::ItemAt(TPoint mouse) const {
    if (mouse.y != 0) return nullptr;
    int i = 0;
    for (const TStatusItem& item : Items()) {
        if (item.text.empty()) continue;
        int k = i + int(CStrLen(item.text)) + 2;
        // The blanks around the text belong to the item, so there are no gaps between neighbours.
        if (mouse.x >= i && mouse.x < k) return &item;
        i = k;
    }
    return nullptr;
}

void TStatusLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
    case evMouseDown: {
        const TStatusItem* t = nullptr;
        do {
            TPoint mouse = MakeLocal(event.mouse.where);
            const TStatusItem* at = ItemAt(mouse);
            if (at != t) {
                t = at;
                DrawSelect(t);
            }
        } while (MouseEvent(event, evMouseMove));
        // Whether the command is enabled counts only at the release. Letting go outside the items
        // leaves t null and sends nothing.
        if (t && CommandEnabled(t->command)) {
            event.what = evCommand;
            event.message.command = t->command;
            event.message.infoPtr = nullptr;
            PutEvent(event);
        }
        ClearEvent(event);
        DrawView();
        break;
    }
    case evKeyDown:
        for (const TStatusItem& item : Items()) {
            // A key code of 0 means that the item has no key.
            if (item.keyCode && event.keyDown.keyCode == item.keyCode && CommandEnabled(item.command)) {
                event.what = evCommand;
                event.message.command = item.command;
                event.message.infoPtr = nullptr;
                // The key event has become a command in place and is not cleared, so that it
                // travels on to whatever handles the command.
                return;
            }
        }
        break;
    case evBroadcast:
        // Items change colour with the state of their commands.
        if (event.message.command == cmCommandSetChanged) DrawView();
        break;
    default:
        break;
    }
}

void TStatusLine::Update() {
    TView* p = TopView();
    uint16_t h = p ? p->GetHelpCtx() : hcNoContext;
    if (h != context) {
        context = h;
        FindItems();
        DrawView();
    }
}
