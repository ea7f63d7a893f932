/*
 * Builds and runs data-entry dialogs. NewDialog makes an empty one, the caller inserts its fields,
 * and ExecuteOkCancel adds the buttons last and runs it. Both check for low memory and show the
 * warning themselves.
 */
#include "ui/entry_dialog.h"
#include "host/host.h"
#include "host/utf8.h"
#include "toolkit/button.h"
#include "ui/app_services.h"
#include "ui/context_history.h"
#include "ui/message_box.h"

void TEntryDialog::HandleEvent(TEvent& event) {
    HandleAcceptKey(*this, event);
    TDialog::HandleEvent(event);
}

// Call it once per dialog, since each call inserts another pair of buttons. At width 40 the
// buttons span columns 7 to 19 and 21 to 33, two columns apart.
bool TEntryDialog::ExecuteOkCancel() {
    int mid = size.x / 2, h = size.y;
    Insert(new TButton(TRect(mid - 13, h - 3, mid - 1, h - 1), "~O~k", cmOK, bfDefault));
    Insert(new TButton(TRect(mid + 1, h - 3, mid + 13, h - 1), "Cancel", cmCancel, bfNormal));
    SelectNext(false);
    if (Host().memory->LowMemory()) {
        if (AppServices()) AppServices()->OutOfMemory();
        return false;
    }
    return ExecOnDesktop(this) == cmOK;
}

void TEntryInputLine::HandleEvent(TEvent& event) {
    // The event is changed in place, so whatever handles it from here on sees Tab and not Enter.
    if (event.what == evKeyDown && event.keyDown.keyCode == kbEnter) event.keyDown.keyCode = kbTab;
    TInputLine::HandleEvent(event);
}

TOwnedView<TEntryDialog> NewDialog(const TRect& bounds, const std::string& title, uint16_t helpCtx) {
    if (Host().memory->LowMemory()) {
        if (AppServices()) AppServices()->OutOfMemory();
        return nullptr;
    }
    auto d = MakeOwnedView<TEntryDialog>(bounds, CutUtf8(title, maxMessageLength));
    d->helpCtx = helpCtx;
    CentreOnDesktop(d.get());
    return d;
}

void InputBounds5(int x, int y, TRect& r) { r = TRect(x, y, x + 5, y + 1); }
void InputBounds8(int x, int y, TRect& r) { r = TRect(x, y, x + 8, y + 1); }
void InputBounds12(int x, int y, TRect& r) { r = TRect(x, y, x + 12, y + 1); }

void HistoryBoundsAfter(TRect& r) {
    // The left edge must take the old right edge before that moves: columns 10 to 22 give 22 to
    // 25.
    r.a.x = r.b.x;
    r.b.x = r.b.x + 3;
}

TEntryInputLine* InsertEntryWithHistory(TEntryDialog* d, const TRect& bounds, size_t maxLength, uint8_t historyId,
                                        uint16_t helpCtx) {
    auto* line = new TEntryInputLine(bounds, maxLength);
    d->Insert(line);
    TRect r = bounds;
    HistoryBoundsAfter(r);
    d->Insert(new TContextHistory(r, line, historyId, helpCtx));
    return line;
}
