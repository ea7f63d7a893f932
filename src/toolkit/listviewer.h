#pragma once
#include <string>
#include <vector>
#include "toolkit/view.h"

class TScrollBar;

// A list of range items in numCols columns, topItem the first shown and
// focused the one with the highlight. Keys and the mouse move the focus;
// Space or a double click selects the focused item (cmListItemSelected to
// the owner). The vertical bar follows the focus, the horizontal bar
// scrolls the texts sideways.
class TListViewer : public TView {
public:
    TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);
    void ChangeBounds(const TRect& bounds) override;
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;
    virtual std::string GetText(int item, int maxChars);
    virtual bool IsSelected(int item);
    virtual void SelectItem(int item);
    virtual void FocusItem(int item);
    void FocusItemNum(int item);  // kept within the range
    void SetRange(int aRange);

    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;
    int numCols;
    int topItem = 0;
    int focused = 0;
    int range = 0;
    std::string emptyText = "<empty>";

private:
    void SetSteps();
    int ItemAt(TPoint local) const;
    void TrackMouse(TEvent& event);
    bool HandleKey(TEvent& event);
    int ColumnWidth() const { return size.x / numCols + 1; }
};

// A list viewer over a list of strings that its user keeps. Its data is
// the list's address followed by the focused item as a 16-bit
// little-endian word.
class TListBox : public TListViewer {
public:
    TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar);
    std::string GetText(int item, int maxChars) override;
    size_t DataSize() override;
    void GetData(uint8_t* rec) override;
    void SetData(const uint8_t* rec) override;
    void NewList(const std::vector<std::string>* aList);
    const std::vector<std::string>* List() const { return list; }

private:
    const std::vector<std::string>* list = nullptr;
};
