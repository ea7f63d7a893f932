#pragma once
#include <functional>
#include <string>
#include "toolkit/view.h"

// A one-line text field of at most maxLen bytes of UTF-8 text (a cut never
// splits a character). Bytes that are not UTF-8, as in a file name, are
// kept as they are and shown as their glyphs. Its data is a length byte and
// up to 255 bytes of that text (the first 255 of a longer line). Typing
// inserts (or overwrites after Ins, with a block cursor); the cursor keys,
// Home, End, Del, Backspace, Shift+movement and the mouse select; a line
// that receives the focus shows its text selected, so typing replaces it.
// When the text does not fit, arrows at the ends show it scrolls.
class TInputLine : public TView {
public:
    static constexpr size_t maxDataLen = 255;  // what the data's length byte can count

    TInputLine(const TRect& bounds, size_t maxLen);
    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    const TPalette& GetPalette() const override;
    size_t DataSize() override;
    void GetData(uint8_t* rec) override;
    void SetData(const uint8_t* rec) override;
    bool Valid(uint16_t command) override;
    void SelectAll(bool enable);

    std::string Text() const;
    void SetText(const std::string& utf8);  // cut to maxLen bytes; selects all
    std::string SelectedText() const;

    size_t maxLen;
    // Positions count characters of the text; a wide one takes two cells
    // on the screen.
    int curPos = 0, firstPos = 0, selStart = 0, selEnd = 0;
    // When set, a dialog does not close (except by cmCancel) while the text
    // is refused; the line then takes the focus.
    std::function<bool(const std::string&)> validator;

private:
    bool CanScroll(int delta) const;
    int MouseDelta(const TEvent& event) const;
    int MousePos(const TEvent& event) const;
    void AdjustSelectBlock(int anchor);
    void DeleteSelect();
    void InsertChar(char32_t c);
    bool HandleKey(TEvent& event);
    void HandleMouse(TEvent& event);
    void KeepCursorVisible();
    bool Fits(const std::u32string& s) const;
    size_t RecordLen() const;
    int Length() const { return int(text.size()); }
    // The characters from..to laid out in screen cells, as shown.
    std::u32string ShownCells(int from, int to) const;
    int Cells(int from, int to) const { return int(ShownCells(from, to).size()); }
    std::u32string text;
};
