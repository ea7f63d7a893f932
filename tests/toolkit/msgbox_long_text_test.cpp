/*
 * Checks how a message box grows with its text: taller by the rows it lacks, but not beyond the
 * desktop. MessageBox blocks until a key ends it, so the measurements sit in a callback queued
 * ahead of that key.
 */
#include <gtest/gtest.h>
#include "support/support.h"
#include "toolkit/button.h"
#include "toolkit/desktop.h"
#include "toolkit/dialog.h"
#include "toolkit/modal.h"
#include "toolkit/msgbox.h"
#include "toolkit/program.h"

namespace {
// The desktop of the 80 x 25 terminal: 80 x 23 from screen row 1.
class LongMessageTest : public HeadlessTest {
protected:
    LongMessageTest() { app.InitApplication(); }
    TProgram app{driver};
};

// Gives the last button among the children, or null if there is none; the box here is made with OK
// alone.
TButton* OnlyButton(TGroup* box) {
    TButton* found = nullptr;
    for (TView* v : box->Children())
        if (auto* b = dynamic_cast<TButton*>(v)) found = b;
    return found;
}
}

TEST_F(LongMessageTest, ATextOfMoreThanFourRowsMakesTheBoxTaller) {
    const std::string text = "The file /home/ann/north-basin-field-campaign-2024/survey-sheets-digitized-by-hand/"
                             "contour-maps-of-the-upper-valley/sheet.txt cannot be read.";
    driver.Then([&] {
        auto* box = dynamic_cast<TDialog*>(ModalTop());
        // A failed ASSERT leaves just this callback, so the key queued after it still ends the
        // box.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetBounds(), TRect(20, 6, 60, 16)) << "five rows: one more than the 40 x 9 box holds";
        app.Flush();
        const char* rows[] = {"The file /home/ann/", "north-basin-field-campaign-2024/",
                              "survey-sheets-digitized-by-hand/", "contour-maps-of-the-upper-valley/",
                              "sheet.txt cannot be read."};
        // Desktop row 0 is screen row 1, so the box's row 2 is screen row 1 + 6 + 2 = 9, and its
        // column 3 is 20 + 3 = 23.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(RightTrim(Region(23, 9 + i, 35, 1)), rows[i]) << "row " << i;
        EXPECT_EQ(Region(21, 14, 14, 1), std::string(14, ' ')) << "the button row holds no text";
        TButton* ok = OnlyButton(box);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->GetBounds(), TRect(15, 7, 25, 9)) << "OK stays centred on the bottom rows";
    });
    driver.Key(kbEnter);
    EXPECT_EQ(MessageBox(text, mfError | mfOKButton), cmOK);
}

TEST_F(LongMessageTest, TheBoxNeverGrowsPastTheDesktop) {
    std::string text;
    // 1000 characters: even at the full box width of 40 they need 25 rows, more than the desktop's
    // 23.
    for (int i = 0; i < 200; ++i) text += "word ";
    driver.Then([&] {
        ASSERT_NE(ModalTop(), nullptr);
        EXPECT_EQ(ModalTop()->GetBounds(), TRect(20, 0, 60, 23));
    });
    driver.Key(kbEsc);
    EXPECT_EQ(MessageBox(text, mfWarning | mfOKButton), cmCancel);
}
