#pragma once
#include <string>
#include <vector>
#include "toolkit/view.h"

// One key of the status line: a text (with '~' around the highlighted
// part; empty for a key that works but is not shown), its key and command.
struct TStatusItem {
    std::string text;
    uint16_t keyCode = 0;
    uint16_t command = 0;
};

// The items shown while the help context lies in [min, max].
struct TStatusDef {
    uint16_t min = 0, max = 0;
    std::vector<TStatusItem> items;
};

// The bottom line: key items chosen by the help context of the innermost
// modal view's focus chain, then the hint for that context.
class TStatusLine : public TView {
public:
    TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    virtual std::string Hint(uint16_t helpCtx);
    // Chooses the definition for the current help context; redraws on change.
    void Update();
    uint16_t CurrentContext() const { return context; }
    const std::vector<TStatusItem>& Items() const;
    // The cells the hint has after the shown items and the separator.
    int HintRoom() const;

    std::vector<TStatusDef> defs;

private:
    void FindItems();
    const TStatusItem* ItemAt(TPoint mouse) const;
    void DrawSelect(const TStatusItem* selected);
    const TStatusDef* currentDef = nullptr;
    uint16_t context = 0xFFFF;
};
