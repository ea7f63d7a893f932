#pragma once
#include <string>
#include <vector>
#include "toolkit/view.h"

// Fixed text in a dialog, word-wrapped to the view: lines break at blanks,
// after '/' and at '\n' (or "\r\n"); a line that starts with '\x03' is
// centred.
class TStaticText : public TView {
public:
    TStaticText(const TRect& bounds, const std::string& text);
    void Draw() override;
    const TPalette& GetPalette() const override;
    virtual std::string GetText() const;

    std::string text;
};

// The rows the text fills in a view of the given width, each with the
// column it starts at: the layout TStaticText draws.
struct TTextLine {
    std::u32string text;
    int column = 0;
};
std::vector<TTextLine> WrapText(const std::u32string& text, int width, int rows);
