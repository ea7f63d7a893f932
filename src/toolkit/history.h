#pragma once
#include <cstdint>
#include <string>
#include "toolkit/listviewer.h"
#include "toolkit/window.h"

class TInputLine;

// The recent strings of each history id, newest first and without
// duplicates. Each id keeps at most historyLimit entries, so a busy list
// never pushes out the entries of another id.
constexpr int historyLimit = 16;
void HistoryAdd(uint8_t id, const std::string& s);  // an empty string is not recorded
int HistoryCount(uint8_t id);
std::string HistoryStr(uint8_t id, int index);  // 0 = newest; "" past the end
void ClearHistory();

// The list of a history id in its drop-down window. Enter, Space or a
// double click chooses the focused entry (the window's run ends with cmOK),
// Esc ends it with cmCancel.
class THistoryViewer : public TListViewer {
public:
    THistoryViewer(const TRect& bounds, TScrollBar* vScrollBar, uint8_t historyId);
    const TPalette& GetPalette() const override;
    std::string GetText(int item, int maxChars) override;
    void HandleEvent(TEvent& event) override;
    void SelectItem(int item) override;

    uint8_t historyId;
};

// The drop-down window over a history button's input line.
class THistoryWindow : public TWindow {
public:
    THistoryWindow(const TRect& bounds, uint8_t historyId);
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    std::string GetSelection();  // the focused entry, "" for an empty list

    THistoryViewer* viewer;
};

// The small button right of an input line, shown as "▐↓▌". A click on it,
// or Down in the linked line, opens the id's list under the line; the
// entry chosen there replaces the line's text. The line's text is recorded
// when the line loses the focus and when a button of the dialog is pressed
// (cmRecordHistory), so OK keeps what was typed.
class THistory : public TView {
public:
    THistory(const TRect& bounds, TInputLine* link, uint8_t historyId);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    // Builds the drop-down window; it takes this button's help context, so
    // the status line can speak about the list. Null: nothing opens.
    virtual THistoryWindow* InitHistoryWindow(const TRect& bounds);
    void RecordHistory();
    // Where the drop-down window goes in the owner: over the line and
    // below it, moved up when the owner's bottom is too close.
    TRect DropDownBounds() const;

    TInputLine* link;
    uint8_t historyId;

private:
    bool LinkPresent() const;
    void OpenList();
};
