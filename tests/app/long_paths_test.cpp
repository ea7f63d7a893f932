/*
 * Runs the whole program in a deeply nested folder and checks that long file names survive in
 * message boxes, window titles and the file dialog. The fixture moves into that folder and starts
 * the program; the tests queue keys and steps, call app.Run(), and look at what the steps read
 * from the screen or the windows. What is shown may be shortened to fit, while the path a window
 * keeps must stay complete.
 */
#include <gmock/gmock.h>
#include <filesystem>
#include <fstream>
#include "app/digitizer_app.h"
#include "files/file_viewer.h"
#include "support/app_folder_test.h"
#include "toolkit/desktop.h"
#include "toolkit/window.h"
#include "ui/commands.h"

using ::testing::HasSubstr;

namespace {
// The program and its data in a folder whose path is longer than 130
// characters, as field work sorted by campaign, survey and sheet makes it;
// no help file there.
const char* const SheetFolder = "north-basin-field-campaign-2024/survey-sheets-digitized-by-hand/"
                                "contour-maps-of-the-upper-valley/sheet-0042-revision-b";

class LongPathsTest : public AppFolderTest {
protected:
    LongPathsTest() : AppFolderTest("long", SheetFolder) {
        // Viewer numbers come from a global counter and appear in the titles. Starting at 1 in
        // each test makes the expected titles independent of the tests that ran before.
        ViewerNumber = 1;
        TileMode = false;
        // Comes before Init, so that the program starts with the deep folder as its current one.
        std::filesystem::current_path(sheet);
        // A key closes the About box, Enter the not-configured note (there
        // is no configuration file here).
        driver.Key(kbEsc).Key(kbEnter);
        app.Init({});
    }
    void Command(uint16_t command) { PutCommand(app, command); }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(sheet / name, std::ios::binary) << text;
        return (sheet / name).string();
    }
    // Picks the windows out of the desktop's children, which may include views of other types.
    std::vector<TWindow*> Viewers() {
        std::vector<TWindow*> w;
        for (TView* v : app.deskTop->Children())
            if (auto* win = dynamic_cast<TWindow*>(v)) w.push_back(win);
        return w;
    }
    // The front box's text rows, from column 3 between its frame's sides,
    // read back into one text: a row that ends in '/' goes on without a blank.
    std::string FrontBoxText() {
        TView* box = app.deskTop->Current();
        std::string text;
        // Stops at row size.y - 5, so the lowest rows of the box are not read as part of the
        // message.
        for (int y = 2; y < box->size.y - 4; ++y) {
            TPoint at = box->MakeGlobal({3, y});
            std::string row = RightTrim(Region(at.x, at.y, box->size.x - 6, 1));
            if (row.empty()) continue;
            // For example, the rows "Cannot open file", "/data/" and "x.hlp" give "Cannot open
            // file /data/x.hlp": a blank after the first row, none after the slash.
            text += (text.empty() || text.back() == '/' ? "" : " ") + row;
        }
        return text;
    }

    // Declared before app, so the path is ready when the constructor's body uses it.
    const std::filesystem::path sheet = dir / SheetFolder;
    TDigitizerApp app{driver};
};
}

TEST_F(LongPathsTest, F1WithoutAHelpFileShowsTheWholeMessageInsideTheScreen) {
    ASSERT_GE(sheet.string().size(), 130u);
    std::string text;
    TRect bounds;
    driver.Key(kbF1)
        .Then([&] {
            // Brings the screen up to date before it is read, so the picture does not lag behind
            // the views.
            app.Flush();
            text = FrontBoxText();
            bounds = app.deskTop->Current()->GetBounds();
        })
        .Key(kbEnter)
        .Key(kbAltX);
    app.Run();
    EXPECT_EQ(text, "Cannot open file " + HelpFileName);
    EXPECT_GE(bounds.a.x, 0);
    EXPECT_GE(bounds.a.y, 0);
    EXPECT_LE(bounds.b.x, app.deskTop->size.x);
    EXPECT_LE(bounds.b.y, app.deskTop->size.y);
}

TEST_F(LongPathsTest, TenTiledViewersEachShowTheirFileNameBeforeTheirNumber) {
    // Each window gets the number of its file, map-1.txt 1 up to map-10.txt 10, because the
    // counter starts at 1 and nothing else opens a viewer.
    for (int i = 1; i <= 10; ++i) OpenViewerWindow(Write("map-" + std::to_string(i) + ".txt", "x\n"));
    Command(cmTile);
    std::vector<std::string> tops;
    driver
        .Then([&] {
            app.Flush();
            for (TWindow* w : Viewers()) {
                TPoint at = w->MakeGlobal({0, 0});
                tops.push_back(Region(at.x, at.y, w->size.x, 1));
            }
        })
        .Key(kbAltX);
    app.Run();
    ASSERT_EQ(tops.size(), 10u);
    for (int i = 1; i <= 10; ++i) {
        const std::string n = std::to_string(i);
        int found = 0;
        // The front window's frame is drawn in double lines, the others' in single ones.
        std::string title = "map-" + n;
        title += ".txt " + n;
        for (const std::string& top : tops)
            for (const char* line : {"═", "─"}) found += top.find(title + line) != std::string::npos;
        // The title must be followed directly by the frame's line, which shows that the number is
        // complete. Exactly one match means that no title is missing or drawn twice.
        EXPECT_EQ(found, 1) << "map-" << n << ".txt and its number";
    }
}

TEST_F(LongPathsTest, ANameOf200BytesOpensFromTheFileDialog) {
    // 196 letters and 4 for ".txt" make 200 bytes. With a folder of at least 130, the whole path
    // is over 330 bytes, more than a length held in one byte could count.
    const std::string name = std::string(196, 'n') + ".txt";
    Write(name, "the long one\n");
    std::string shown, title;
    Command(cmViewFile);
    driver.Type(name)
        .Key(kbEnter)
        .Then([&] {
            shown = Rows(0, 24);
            auto w = Viewers();
            if (!w.empty()) title = w.back()->title;
        })
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(shown, HasSubstr("the long one"));
    EXPECT_EQ(title, (sheet / name).string());
}

TEST_F(LongPathsTest, ANameThatIsNotUtf8OpensFromTheFileDialogsList) {
    // The bytes FF and FE never occur in valid UTF-8. The name is chosen from the list with the
    // arrow keys, and the path must reach the viewer byte for byte.
    const std::string name = "bad\xff\xfename.txt";
    Write(name, "bytes kept\n");
    std::string shown, title;
    Command(cmViewFile);
    driver.Key(kbTab)
        .Key(kbDown)
        .Key(kbUp)
        .Key(kbEnter)
        .Then([&] {
            app.Flush();
            shown = Rows(0, 24);
            auto w = Viewers();
            if (!w.empty()) title = w.back()->title;
        })
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(shown, HasSubstr("bytes kept"));
    EXPECT_EQ(title, (sheet / name).string());
    // On the screen the two bytes appear as the characters they have in code page 437: FF is the
    // no-break space and FE the small square.
    EXPECT_THAT(shown, HasSubstr("/bad\u00a0■name.txt 1")) << "the title ends with the name's glyphs";
}
