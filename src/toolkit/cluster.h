#pragma once
#include <string>
#include <vector>
#include "toolkit/view.h"

// A group of items with '~' hot letters and a 16-bit value (its data, two
// bytes little-endian). Items that pass the height continue in further
// columns, each as wide as its longest item plus 6. The arrows move the
// focused item, Space or a click presses it, a hot letter presses its item
// and focuses the cluster. Items can be switched off by a mask.
class TCluster : public TView {
public:
    TCluster(const TRect& bounds, std::vector<std::string> items);
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;
    size_t DataSize() override;
    void GetData(uint8_t* rec) override;
    void SetData(const uint8_t* rec) override;

    virtual bool Mark(int item) const;
    virtual void MovedTo(int item);
    virtual void Press(int item);
    bool ButtonState(int item) const;
    // Switches the items of the mask (bit i = item i) on or off; a cluster
    // with no item left on cannot take the focus.
    void SetButtonState(uint16_t mask, bool enable);

    int Column(int item) const;
    int Row(int item) const;
    int FindSel(TPoint local) const;  // the item at a local point, -1 for none
    int Count() const { return int(strings.size()); }

    std::vector<std::string> strings;
    uint16_t value = 0;
    int sel = 0;
    uint16_t enableMask = 0xFFFF;

protected:
    // Draws every item as icon, marker at icon column 2, then its text.
    void DrawBox(const std::string& icon, char32_t marker);

private:
    void MoveSel(int s, TEvent& event);
    int Rows() const { return std::max(size.y, 1); }
};

// One of the items is chosen; the value is its index. Moving with the
// arrows chooses the item moved to.
class TRadioButtons : public TCluster {
public:
    using TCluster::TCluster;
    void Draw() override;
    bool Mark(int item) const override;
    void MovedTo(int item) override;
    void Press(int item) override;
    void SetData(const uint8_t* rec) override;
};

// Each item is a bit of the value that Space, a click or its hot letter
// toggles.
class TCheckBoxes : public TCluster {
public:
    using TCluster::TCluster;
    void Draw() override;
    bool Mark(int item) const override;
    void Press(int item) override;
};
