/*
 * Runs a dialog modally and records the current view after each Tab and Shift+Tab, to check the
 * focus order against the insertion order.
 */
#include "controls_fixture.h"
#include "toolkit/button.h"
#include "toolkit/cluster.h"
#include "toolkit/inputline.h"
#include "toolkit/label.h"
#include "toolkit/statictext.h"

class ControlsFocusTest : public ControlsTest {};

TEST_F(ControlsFocusTest, TabVisitsTheControlsInInsertionOrderSkippingTextAndDisabledOnes) {
    // The Yes button carries this command, so disabling it is what takes the button out of the Tab
    // order.
    TView::DisableCommand(cmYes);
    TDialog d(TRect(0, 0, 50, 14), "Order");
    auto* line = new TInputLine(TRect(12, 2, 30, 3), 10);
    d.Insert(new TStaticText(TRect(2, 1, 40, 2), "Fill in the fields."));
    d.Insert(new TLabel(TRect(2, 2, 11, 3), "~N~ame", line));
    d.Insert(line);
    auto* radio = new TRadioButtons(TRect(2, 4, 14, 6), {"~L~eft", "~R~ight"});
    d.Insert(radio);
    auto* boxes = new TCheckBoxes(TRect(16, 4, 30, 6), {"~E~cho", "~B~eep"});
    d.Insert(boxes);
    auto* yes = new TButton(TRect(2, 10, 12, 12), "~Y~es", cmYes, bfNormal);
    d.Insert(yes);
    auto* ok = new TButton(TRect(14, 10, 24, 12), "O~K~", cmOK, bfDefault);
    d.Insert(ok);
    d.SelectNext(false);
    std::vector<TView*> forward, backward;
    auto record = [&](std::vector<TView*>& into) { into.push_back(d.Current()); };
    // The starting view is recorded before any key, so four Tabs give five entries, the last one
    // showing the wrap from OK to the line.
    driver.Then([&] { record(forward); });
    for (int i = 0; i < 4; ++i) driver.Key(kbTab).Then([&] { record(forward); });
    // This pass starts on the line but records only after each key, hence four entries beginning
    // with OK.
    for (int i = 0; i < 4; ++i) driver.Key(kbShiftTab, kbLeftShift).Then([&] { record(backward); });
    driver.Key(kbEsc);
    Run(d);
    EXPECT_EQ(forward, (std::vector<TView*>{line, radio, boxes, ok, line}));
    EXPECT_EQ(backward, (std::vector<TView*>{ok, boxes, radio, line}));
}
