/*
 * Builds a dialog from a text and option bits, then runs it on the desktop and returns the ending
 * command. The low two bits pick the title and the higher ones the buttons.
 */
#include "toolkit/msgbox.h"
#include <algorithm>
#include "toolkit/button.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/program.h"
#include "toolkit/statictext.h"
#include "toolkit/text.h"

namespace {
constexpr const char* titles[] = {"Warning", "Error", "Information", "Confirm"};

constexpr TButtonKind buttonKinds[] = {
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
};
constexpr int buttonWidth = 10, buttonGap = 2;
}

uint16_t MessageBox(const std::string& text, uint16_t options) {
    TGroup* desk = TProgram::deskTop;
    if (!desk) return cmCancel;
    // A text longer than the box's four rows makes it taller, up to the
    // desktop's height, so that a long name can be read whole.
    int width = std::min(messageBoxWidth, desk->size.x);
    // The text field runs from column 3 to width - 2, which leaves width - 5 columns for wrapping.
    int rows = int(WrapText(CellText(text), width - 5, desk->size.y).size());
    // Five rows go to the frame, margins and buttons: 4 lines of text give the usual 9, 6 lines
    // give 11.
    int height = std::min(std::max(rows + 5, messageBoxHeight), std::max(desk->size.y, messageBoxHeight));
    TDialog box(TRect(0, 0, width, height), titles[options & 0x3]);
    box.options |= ofCentered;
    box.Insert(new TStaticText(TRect(3, 2, box.size.x - 2, box.size.y - 3), text));
    int count = 0;
    for (const TButtonKind& k : buttonKinds)
        if (options & k.option) ++count;
    // Two buttons take 2 * 12 - 2 = 22 columns, so in a box 40 wide they start at 9 and 21.
    int x = (box.size.x - (count * (buttonWidth + buttonGap) - buttonGap)) / 2;
    for (const TButtonKind& k : buttonKinds) {
        if (!(options & k.option)) continue;
        box.Insert(new TButton(TRect(x, box.size.y - 3, x + buttonWidth, box.size.y - 1), k.text, k.command, bfNormal));
        x += buttonWidth + buttonGap;
    }
    box.SelectNext(false);
    return desk->ExecView(&box);
}
