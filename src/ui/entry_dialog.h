#pragma once
#include <string>
#include "toolkit/dialog.h"
#include "toolkit/inputline.h"
#include "toolkit/owned_view.h"

// The data-entry dialog: Enter moves between fields, F9 accepts.
class TEntryDialog : public TDialog {
public:
    using TDialog::TDialog;
    void HandleEvent(TEvent& event) override;
    // Adds "~O~k" and "Cancel", focuses the first field, runs on the desktop.
    virtual bool ExecuteOkCancel();
};

// An input line on which Enter moves to the next field.
class TEntryInputLine : public TInputLine {
public:
    using TInputLine::TInputLine;
    void HandleEvent(TEvent& event) override;
};

// A new empty data-entry dialog, centred; none when memory is low (the
// out-of-memory warning has then been shown).
TOwnedView<TEntryDialog> NewDialog(const TRect& bounds, const std::string& title, uint16_t helpCtx);

// Input-line rectangles of 5, 8 and 12 columns at (x, y), and the 3-column
// cell right of an input line where its history button goes.
void InputBounds5(int x, int y, TRect& r);
void InputBounds8(int x, int y, TRect& r);
void InputBounds12(int x, int y, TRect& r);
void HistoryBoundsAfter(TRect& r);

// An entry line for at most maxLength characters at bounds, inserted into
// the dialog with its history list (historyId) in the cell right after it;
// helpCtx is the help of the list's button.
TEntryInputLine* InsertEntryWithHistory(TEntryDialog* d, const TRect& bounds, size_t maxLength, uint8_t historyId,
                                        uint16_t helpCtx);
