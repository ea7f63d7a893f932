// Needs the export, which a build without GDAL does not have.
#if VORNEL_GDAL
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "app/digitizer_app.h"
#include "export/export_progress.h"
#include "export/export_settings.h"
#include "export/gdal_read_back.h"
#include "settings/settings.h"
#include "support/app_folder_test.h"
#include "ui/commands.h"
#include "support/support.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {
// Two lines of two pairs each. The second has no ENDLINE, so code that repeats this text must add
// one, or its last line would run on into the next copy.
const std::string linesFile = "    512345.12  4123456.78\r\n    512350.00  4123460.00\r\nENDLINE\r\n"
                              "    512360.00  4123470.00\r\n    512365.00  4123480.00\r\n";

// The application in a folder of its own that holds a lines file, with a
// help file whose topics name the contexts they serve.
class ExportDialogTest : public AppFolderTest {
protected:
    // The driver holds a script of keys and steps that is played while the program runs. The tests
    // therefore queue everything first, call app.Run(), and check afterwards what the steps stored
    // in local variables.
    ExportDialogTest() : AppFolderTest("export-ui") {
        // The help topics hold short marker texts, so a test that presses F1 can tell from the
        // screen which topic was opened.
        std::ofstream(dir / "VORNEL.HLP") << "  5120\r\nTOPIC EXPORT\r\n\x01\r\n  4528\r\nTOPIC MAPCRS\r\n\x01\r\n";
        std::ofstream(dir / "roads.dat", std::ios::binary) << linesFile;
        // These keys come first in the script, ahead of those a test adds. Without them the
        // opening boxes would take the first keys of the test.
        driver.Key(kbEsc).Key(kbEnter);  // the About box, the not-configured note
        app.Init({});
    }
    // Starts the export and chooses the data file in the file dialog.
    void ChooseDataFile(const std::string& name) {
        // Sends the command straight to the program, so no menu is opened. Nothing happens before
        // app.Run(); then the name is typed into the file dialog and Enter accepts it.
        PutCommand(app, cmExportGis);
        driver.Type(name).Key(kbEnter);
    }
    // Find gives a negative position for a text that is not on the screen.
    bool Shows(const std::string& text) const { return Find(text).x >= 0; }
    // Joins the names with a blank after each one, the last included, which is why the expected
    // texts end in a blank.
    std::string Files() const {
        std::string s;
        for (auto& n : FilesIn(dir)) s += n + " ";
        return s;
    }
    // The member is built before the constructor's body runs, but Init is called at the end of
    // that body, when the help file and the data file already exist.
    TDigitizerApp app{driver};
};
}

TEST_F(ExportDialogTest, TheFileMenuOffersItAfterConvertToHpglWithItsHotLetterAndHint) {
    // The start values count as "not found", so a step that never ran cannot pass for a found
    // entry.
    TPoint convert{-1, -1}, exportItem{-1, -1};
    std::string hint, dialog;
    // The File menu is opened twice: first the arrow keys move to the entry to read its hint, then
    // the letter alone must start the export, which the file dialog's prompt proves.
    driver.Key(GetAltCode('F'))
        .Then([&] {
            convert = Find("Convert To HPGL...");
            exportItem = Find("Export To GIS...");
        })
        .Key(kbDown)
        .Key(kbDown)
        .Key(kbDown)
        .Key(kbDown)  // past View, Print, Plot A File and Convert
        .Then([&] { hint = Row(24); })
        .Key(kbEsc)
        .Key(kbEsc)
        .Key(GetAltCode('F'))
        .Type("e")
        .Then([&] { dialog = Rows(0, 24); })
        .Key(kbEsc)
        .Key(kbAltX);
    app.Run();
    // Stops here if the entry was not found, since the comparison below has a meaning only for a
    // real position.
    ASSERT_GE(convert.y, 0);
    // The same column and one row further down: the export entry stands directly below the
    // conversion to HPGL.
    EXPECT_EQ(exportItem, (TPoint{convert.x, convert.y + 1}));
    EXPECT_THAT(hint, HasSubstr("Export a digitized file to a GIS format."));
    EXPECT_THAT(dialog, HasSubstr("Select data file:"));
}

// Two pictures of the same open dialog are compared. Moving in the format list must change the
// proposed name from roads.gpkg to roads.shp at once, without the dialog being accepted.
TEST_F(ExportDialogTest, TheDialogShowsTheGuessAndTheExtensionFollowsTheFormat) {
    std::string first, afterFormat;
    ChooseDataFile("roads.dat");
    driver.Then([&] { first = Rows(0, 24); })
        .Key(kbTab)   // to the format list
        .Key(kbDown)  // Shapefile
        .Then([&] { afterFormat = Rows(0, 24); })
        .Key(kbEsc)
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(first, HasSubstr("roads.dat is a lines file."));
    EXPECT_THAT(first, HasSubstr("(•) Lines"));
    EXPECT_THAT(first, HasSubstr((dir / "roads.gpkg").string()));
    EXPECT_THAT(afterFormat, HasSubstr((dir / "roads.shp").string()));
    EXPECT_EQ(Files(), "VORNEL.HLP roads.dat ") << "Esc writes nothing";
}

TEST_F(ExportDialogTest, OkWritesTheFileInTheCrsTypedAndKeepsTheChoices) {
    std::string done;
    ChooseDataFile("roads.dat");
    // Alt-C goes to the CRS field and F9 accepts the dialog. The Enter after the picture closes
    // the box that reports the result, so that Alt-X reaches the program.
    driver.Key(GetAltCode('C')).Type("EPSG:32633").Key(kbF9).Then([&] { done = Rows(0, 24); }).Key(kbEnter).Key(kbAltX);
    app.Run();
    EXPECT_THAT(done, HasSubstr("Export complete"));
    EXPECT_THAT(done, HasSubstr("2 features written to"));
    TReadLayer back = ReadBack((dir / "roads.gpkg").string());
    EXPECT_EQ(back.name, "roads");
    EXPECT_EQ(back.epsg, "32633");
    EXPECT_EQ(back.features.size(), 2u);
    // The empty default makes the check fail if the export did not store the choice at all.
    EXPECT_EQ(Settings.Companion.Get(ExportFormatKey, ""), "GPKG");
    EXPECT_EQ(Settings.Companion.Get(ExportCrsKey, ""), "EPSG:32633");
}

// Enter closes the warning, and the next step looks for the dialog's title. The Esc that follows
// is meant for that dialog, so the script relies on its coming back.
TEST_F(ExportDialogTest, AnUnknownCrsIsNamedAndTheDialogComesBack) {
    std::string warning;
    bool dialogAgain = false;
    ChooseDataFile("roads.dat");
    driver.Key(GetAltCode('C'))
        .Type("EPSG:999999")
        .Key(kbF9)
        .Then([&] { warning = Rows(0, 24); })
        .Key(kbEnter)
        .Then([&] { dialogAgain = Shows("Export To GIS"); })
        .Key(kbEsc)
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(warning, HasSubstr("Unknown CRS: EPSG:999999"));
    EXPECT_TRUE(dialogAgain);
    EXPECT_EQ(Files(), "VORNEL.HLP roads.dat ");
}

TEST_F(ExportDialogTest, AnExistingOutputIsReplacedOnlyWhenTheUserAgrees) {
    // This is the name the dialog proposes for roads.dat, so F9 alone leads to the question. The
    // content is plain text, so comparing it at the end shows that the file was not touched.
    std::ofstream(dir / "roads.gpkg") << "earlier work";
    std::string question;
    bool dialogAgain = false;
    ChooseDataFile("roads.dat");
    driver.Key(kbF9)
        .Then([&] { question = Rows(0, 24); })
        .Key(kbEsc)  // No
        .Then([&] { dialogAgain = Shows("Export To GIS"); })
        .Key(kbEsc)
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(question, HasSubstr("File already exists. Overwrite it?"));
    EXPECT_TRUE(dialogAgain);
    EXPECT_EQ(ReadWholeFile(dir / "roads.gpkg"), "earlier work");
}

// The folder holds a text without coordinates. The refusal must appear directly after the file
// dialog, with one Enter to close it and no export dialog behind it.
TEST_F(ExportDialogTest, AFileThatIsNoDataFileIsRefusedBeforeTheDialog) {
    std::ofstream(dir / "letter.txt") << "Dear reader,\nnothing here.\n";
    std::string shown;
    ChooseDataFile("letter.txt");
    driver.Then([&] { shown = Rows(0, 24); }).Key(kbEnter).Key(kbAltX);
    app.Run();
    EXPECT_THAT(shown, HasSubstr("letter.txt is not a data file: no line holds a coordinate pair."));
    // The menu entry carries the same words, but the command was sent without opening the menu, so
    // they could come only from the dialog.
    EXPECT_THAT(shown, Not(HasSubstr("Export To GIS")));
}

TEST_F(ExportDialogTest, F1InTheDialogShowsTheExportsHelp) {
    std::string help;
    ChooseDataFile("roads.dat");
    // The first Esc closes the help and the second the dialog.
    driver.Key(kbF1).Then([&] { help = Rows(0, 24); }).Key(kbEsc).Key(kbEsc).Key(kbAltX);
    app.Run();
    EXPECT_THAT(help, HasSubstr("TOPIC EXPORT"));
}

TEST_F(ExportDialogTest, ALargeFileShowsItsProgressAndCancelLeavesNothing) {
    // At least twice progressBoxBytes, so that the export is large enough for the progress box.
    // The added ENDLINE closes the second line of each copy.
    std::string big;
    while (big.size() < progressBoxBytes * 2) big += linesFile + "ENDLINE\r\n";
    std::ofstream(dir / "big.dat", std::ios::binary) << big;
    std::string cancelled;
    ChooseDataFile("big.dat");
    // Esc waits in the input as the export starts: the box takes it.
    driver
        .Then([&] {
            // Both keys are queued in a single step. As separate script steps, Esc might come
            // after the export has already finished.
            driver.QueueKey(kbF9);
            driver.QueueKey(kbEsc);
        })
        .Then([&] { cancelled = Rows(0, 24); })
        .Key(kbEnter)
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(cancelled, HasSubstr("Export cancelled: nothing was written."));
    // Neither big.gpkg nor any temporary file may remain after the cancel.
    EXPECT_EQ(Files(), "VORNEL.HLP big.dat roads.dat ");
}

TEST_F(ExportDialogTest, ALargeFileIsWrittenWhileTheLoopGoesOn) {
    std::string big;
    while (big.size() < progressBoxBytes * 2) big += linesFile + "ENDLINE\r\n";
    std::ofstream(dir / "big.dat", std::ios::binary) << big;
    std::string done;
    ChooseDataFile("big.dat");
    std::string progress;
    // The program waits once more with the box showing all read, before it closes.
    driver.Key(kbF9).Then([&] { progress = Rows(0, 24); }).Then([&] { done = Rows(0, 24); }).Key(kbEnter).Key(kbAltX);
    app.Run();
    EXPECT_THAT(progress, HasSubstr("100% read"));
    EXPECT_THAT(done, HasSubstr("Export complete"));
    // A copy is 117 bytes of linesFile and 9 of "ENDLINE\r\n", 126 together, and holds two lines.
    // A file of 1260 bytes would give 1260 / 126 * 2 = 20. The division has no remainder because
    // big is made of whole copies.
    size_t segments = big.size() / (linesFile.size() + 9) * 2;
    EXPECT_EQ(ReadBack((dir / "big.gpkg").string()).features.size(), segments);
}

// A name typed with the extension of another format is a file of that
// format, as on the command line: never a GeoPackage under .geojson.
TEST_F(ExportDialogTest, AnOutputNameTypedWithAnotherFormatsExtensionTakesThatFormat) {
    std::string done;
    ChooseDataFile("roads.dat");
    // Alt-N goes to the name field. The format list is not touched and still stands on GeoPackage,
    // so the typed extension alone has to change the format.
    driver.Key(GetAltCode('N'))
        .Type((dir / "roads.geojson").string())
        .Key(kbF9)
        .Then([&] { done = Rows(0, 24); })
        .Key(kbEnter)
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(done, HasSubstr("Export complete"));
    const std::string text = ReadWholeFile(dir / "roads.geojson");
    // The start of the file tells the formats apart: a GeoPackage is an SQLite database and begins
    // with that format's header, not with JSON text.
    EXPECT_THAT(text.substr(0, 64), HasSubstr("\"type\": \"FeatureCollection\"")) << "a GeoJSON file, not a GeoPackage";
    EXPECT_EQ(ReadBack((dir / "roads.geojson").string()).features.size(), 2u);
    EXPECT_EQ(Files(), "VORNEL.HLP roads.dat roads.geojson ");
    // The format that was really written is kept, not the one the list showed before the name was
    // typed.
    EXPECT_EQ(Settings.Companion.Get(ExportFormatKey, ""), "GeoJSON");
}

// MapInfo writes its table beside roads.tab as roads.dat: the run's file
// is never replaced by it, and the user may choose another name.
TEST_F(ExportDialogTest, NoPartOfTheOutputTakesTheDataFilesPlace) {
    std::string refused;
    bool dialogAgain = false;
    ChooseDataFile("roads.dat");
    driver.Key(GetAltCode('N'))
        .Type((dir / "roads.tab").string())
        .Key(kbF9)
        .Then([&] { refused = Rows(0, 24); })
        .Key(kbEnter)
        .Then([&] { dialogAgain = Shows("Export To GIS"); })
        .Key(kbEsc)
        .Key(kbAltX);
    app.Run();
    // A plain refusal, not the question about overwriting: the user cannot agree to lose the file
    // that is being read.
    EXPECT_THAT(refused, HasSubstr("would replace the data file itself"));
    EXPECT_TRUE(dialogAgain);
    EXPECT_EQ(ReadWholeFile(dir / "roads.dat"), linesFile);
    // No other part of the table is left either, so the refusal has to come before the first file
    // is written.
    EXPECT_EQ(Files(), "VORNEL.HLP roads.dat ");
}

// A file of the user's that a part of the output would replace is asked
// about by its own name.
TEST_F(ExportDialogTest, TheQuestionNamesTheFileBesideTheOutputThatWouldBeReplaced) {
    // There is no roads.shp in the folder, only this table beside it. A check of the typed name
    // alone would find nothing to ask about.
    std::ofstream(dir / "roads.dbf") << "the user's own table";
    std::string question;
    ChooseDataFile("roads.dat");
    driver.Key(GetAltCode('N'))
        .Type((dir / "roads.shp").string())
        .Key(kbF9)
        .Then([&] { question = Rows(0, 24); })
        .Key(kbEsc)  // No
        .Key(kbEsc)
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(question, HasSubstr("roads.dbf"));
    EXPECT_THAT(question, HasSubstr("Overwrite it?"));
    EXPECT_EQ(ReadWholeFile(dir / "roads.dbf"), "the user's own table");
}

// The file dialog gives the data file with its whole path, however deep
// the folders of a field campaign make it; the output beside it keeps it too.
TEST_F(ExportDialogTest, ADataFileDeepInItsFoldersIsExportedBesideIt) {
    const fs::path sheet = dir / "north-basin-field-campaign-2024" / "survey-sheets-digitized-by-hand" /
        "contour-maps-of-the-upper-valley";
    fs::create_directories(sheet);
    std::ofstream(sheet / "roads.dat", std::ios::binary) << linesFile;
    // Makes sure the path is really a long one. The three folder names have 31, 31 and 32
    // characters, 94 together, so this holds wherever the test's folder lies.
    ASSERT_GT((sheet / "roads.gpkg").string().size(), 79u);
    std::string done;
    ChooseDataFile((sheet / "roads.dat").string());
    driver.Key(kbF9).Then([&] { done = Rows(0, 24); }).Key(kbEnter).Key(kbAltX);
    app.Run();
    EXPECT_THAT(done, HasSubstr("Export complete"));
    ASSERT_TRUE(fs::exists(sheet / "roads.gpkg")) << done;
    EXPECT_EQ(ReadBack((sheet / "roads.gpkg").string()).features.size(), 2u);
}

// What the lines tell of the file is read whole: its start names the file
// and the kinds, its end says what becomes of the other lines.
TEST_F(ExportDialogTest, TheGuessIsShownWholeBelowTheDataFilesName) {
    const fs::path sheet = dir / "north-basin-field-campaign-2024" / "survey-sheets-digitized-by-hand";
    fs::create_directories(sheet);
    // Two outcrop lines, one well and one bare pair. The dialog must name the mixture and still
    // choose a kind to start with, here Outcrops.
    std::ofstream(sheet / "field-notes.dat", std::ios::binary)
        << "      1.00        2.00       412.5  270 35  sandstone\r\n"
        << "      1.50        2.50       415.0   90 20  shale\r\n"
        << "      3.00        4.00  well A-1\r\n"
        << "      5.00        6.00\r\n";
    std::string shown, nameRow, sentence;
    ChooseDataFile((sheet / "field-notes.dat").string());
    driver
        .Then([&] {
            shown = Rows(0, 24);
            TPoint at = Find("Data file: ");
            // Without the label there are no rows to read. Leaving early keeps both texts empty,
            // and the checks after the run then fail with a clear result.
            if (at.y < 0) return;
            nameRow = RightTrim(Region(at.x, at.y, 62, 1));
            // The rows below it, read back into one text.
            for (int y = at.y + 1; y <= at.y + 3; ++y) {
                std::string row = RightTrim(Region(at.x, y, 62, 1));
                // Joins the rows with one blank, so a phrase that was wrapped, such as "lines of"
                // and "different runs:", is found as one text.
                if (!row.empty()) sentence += (sentence.empty() ? "" : " ") + row;
            }
        })
        .Key(kbEsc)
        .Key(kbAltX);
    app.Run();
    // Only the end of the path is required here, since the whole path may not fit in one row. The
    // name is what the user needs to see.
    EXPECT_THAT(nameRow, HasSubstr("/field-notes.dat"));
    EXPECT_THAT(sentence, HasSubstr("field-notes.dat mixes the lines of different runs:"));
    for (const char* kind : {"outcrops", "points", "well locations", "outcrop positions", "contours"})
        EXPECT_THAT(sentence, HasSubstr(kind));
    EXPECT_THAT(sentence, HasSubstr("Lines of other kinds are skipped."));
    EXPECT_THAT(shown, HasSubstr("(•) Outcrops"));
}

TEST_F(ExportDialogTest, MapCrsIsCheckedAndKeptInTheCompanionFile) {
    std::string warning, help;
    PutCommand(app, cmMapCrs);
    // Help is opened and closed before anything is typed, then the wrong code is refused and the
    // field is filled again. No key is queued after the last F9 but Alt-X, since a valid code is
    // accepted without a message.
    driver.Key(kbF1)
        .Then([&] { help = Rows(0, 24); })
        .Key(kbEsc)
        .Type("EPSG:999999")
        .Key(kbF9)
        .Then([&] { warning = Rows(0, 24); })
        .Key(kbEnter)
        .Type("EPSG:32633")
        .Key(kbF9)
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(help, HasSubstr("TOPIC MAPCRS"));
    EXPECT_THAT(warning, HasSubstr("Unknown CRS: EPSG:999999"));
    EXPECT_EQ(Settings.Companion.Get(MapCrsKey, ""), "EPSG:32633");
    // No export has run in this test, so the CRS offered for one comes from the map's CRS stored
    // just before.
    EXPECT_EQ(OfferedCrsText(Settings), "EPSG:32633");
}
#endif
