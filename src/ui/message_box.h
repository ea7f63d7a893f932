#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "toolkit/dialog.h"

class TStaticText;

// The longest title or text the helpers take, in bytes; longer ones are cut.
// A message box's texts are the exception: they often end in a file name,
// which a Linux path may make long, so they are shown whole.
constexpr size_t maxMessageLength = 130;

// Twelve instruction or message lines.
using TNoteLines = std::array<std::string, 12>;
extern TNoteLines NoteLines;

// A box with one line of text and OK, Yes/No or no buttons, in the normal
// dialog colours or, as an alert, in red.
class TMessageDialog : public TDialog {
public:
    TMessageDialog(const TRect& bounds, const std::string& title, uint16_t buttonCommand, bool alertColors);
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    virtual void SetText(const std::string& text);
    // Inserts the buttons, runs the box on the desktop and tells whether it
    // ended with ButtonCommand (for a box without buttons: with cmCancel).
    virtual bool ExecuteButtons();

    uint16_t ButtonCommand;
    bool AlertColors;
    TStaticText* TextView = nullptr;

protected:
    int Mid() const { return size.x / 2; }
};

class TMessageLinesDialog : public TMessageDialog {
public:
    using TMessageDialog::TMessageDialog;
    virtual void SetLines(const TNoteLines& lines, uint8_t count);
};

// The one-line boxes are at least 40 columns wide and 6 wider than their
// text, the text centred on row 2 and the buttons below it. A text wider
// than the desktop allows wraps over more rows at blanks and after '/',
// from column 3, and the box grows taller; a box is never wider or taller
// than the desktop (past its height, the last row shows "…" and the end of
// the text). MessageLinesBox wraps a line that is too wide the same way.
bool AlertBox(const std::string& title, const std::string& text, uint16_t buttonCommand, uint16_t helpCtx);
bool NoticeBox(const std::string& title, const std::string& text, uint16_t buttonCommand, uint16_t helpCtx);
bool MessageLinesBox(const std::string& title, const TNoteLines& lines, uint8_t count, uint16_t buttonCommand,
                     uint16_t helpCtx);

// F9 accepts a data-entry dialog: it asks the default button to press itself.
void HandleAcceptKey(TView& dialog, TEvent& event);
// Runs a view modally on the desktop and returns the ending command.
uint16_t ExecOnDesktop(TView* view);
// Centres a view on the desktop now, so that a caller may still move it
// before it is inserted (without a desktop: when it is inserted).
void CentreOnDesktop(TView* view);
