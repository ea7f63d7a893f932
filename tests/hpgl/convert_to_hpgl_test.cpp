/*
 * Drives the Convert To HPGL command through the running application, from the menu through the
 * file dialog and the parameter dialog to the closing notice or a warning. A test first queues
 * keys and callbacks on the driver, and app.Run() then plays them in order until kbAltX ends the
 * program. The callbacks copy the screen, or change the surroundings, at that point of the script,
 * so the captured locals mean something only after Run returns. The checks then compare the screen
 * text, the files in the folder and the global Settings.
 */
#include <gmock/gmock.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include "app/app_state.h"
#include "app/digitizer_app.h"
#include "app/startup.h"
#include "hpgl/convert_to_hpgl.h"
#include "hpgl/hpgl_dialog.h"
#include "hpgl/hpgl_record.h"
#include "plot_cases.h"
#include "settings/settings.h"
#include "support/app_folder_test.h"
#include "toolkit/cluster.h"
#include "toolkit/desktop.h"
#include "toolkit/history.h"
#include "toolkit/inputline.h"
#include "ui/commands.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

namespace {

// The application started in a folder of its own that holds a line file,
// with a help file whose topics name the contexts they serve.
class ConvertToHpglTest : public AppFolderTest {
protected:
    ConvertToHpglTest() : AppFolderTest("hpgl-ui") {
        // The numbers are help contexts in decimal: 4880 is 0x1310 and 4960 is 0x1360. The paper
        // size buttons and the output field carry 0x3310 and 0x3360, so the file's numbers lie
        // 0x2000 below those of the controls. The F1 test relies on this pairing.
        std::ofstream(dir / "VORNEL.HLP") << "  4864\r\nTOPIC CONVERT\r\n\x01\r\n  4880\r\nTOPIC PAPER\r\n\x01\r\n"
                                             "  4960\r\nTOPIC OUTPUT\r\n\x01\r\n";
        std::ofstream(dir / "square.lin", std::ios::binary) << SquareWithDot("\r\n");
        // Queued before Init, so that the start-up boxes take these two keys and not the first
        // keys of a test.
        driver.Key(kbEsc).Key(kbEnter);  // the About box, the not-configured note
        app.Init({});
    }
    void Command(uint16_t command) { PutCommand(app, command); }
    // Starts the command and chooses the line file in the file dialog.
    void ChooseLineFile(const std::string& name) {
        Command(cmConvertHpgl);
        driver.Type(name).Key(kbEnter);
    }
    bool Shows(const std::string& text) const { return Find(text).x >= 0; }
    // Converts square.lin with the dialog as set: the screen after F9, and
    // whether Enter on what it shows brings the dialog back.
    std::pair<std::string, bool> ConvertSquareAndCloseTheWarning() {
        std::string warning;
        bool dialogAgain = false;
        ChooseLineFile("square.lin");
        // The callbacks write to locals of this function, so Run has to finish before it returns.
        // The last kbEsc closes the parameter dialog if it came back, and kbAltX then leaves the
        // program.
        driver.Key(kbF9)
            .Then([&] { warning = Rows(0, 24); })
            .Key(kbEnter)
            .Then([&] { dialogAgain = Shows("Create HPGL Output"); })
            .Key(kbEsc)
            .Key(kbAltX);
        app.Run();
        return {warning, dialogAgain};
    }
    // Joins the names of the folder's files into one string. Comparing the whole string shows a
    // temporary file left behind as well as an output file that should not be there.
    std::string Files() {
        std::string s;
        for (auto& n : FilesIn(dir)) s += n + " ";
        return s;
    }
    TDigitizerApp app{driver};
};
}

// Plot A File stands between them.
TEST_F(ConvertToHpglTest, TheFileMenuOffersItAfterPrintAFileWithItsHint) {
    // The starting values lie off the screen, so a callback that never ran fails at ASSERT_GE
    // instead of comparing equal by chance.
    TPoint print{-1, -1}, plot{-1, -1}, convert{-1, -1};
    std::string hint, dialog;
    // The hint is read from the bottom row while the entry is highlighted but not yet chosen;
    // Enter then opens the file dialog.
    driver.Key(GetAltCode('F'))
        .Then([&] {
            print = Find("Print A File...");
            plot = Find("Plot A File...");
            convert = Find("Convert To HPGL...");
        })
        .Key(kbDown)
        .Key(kbDown)
        .Key(kbDown)
        .Then([&] { hint = Row(24); })
        .Key(kbEnter)
        .Then([&] { dialog = Rows(0, 24); })
        .Key(kbEsc)
        .Key(kbAltX);
    app.Run();
    ASSERT_GE(print.y, 0);
    EXPECT_EQ(plot, (TPoint{print.x, print.y + 1}));
    EXPECT_EQ(convert, (TPoint{print.x, print.y + 2}));
    EXPECT_THAT(hint, HasSubstr("Convert a file of digitized lines to HPGL."));
    EXPECT_THAT(dialog, HasSubstr("Select data file:"));
}

TEST_F(ConvertToHpglTest, ItsHotLetterInTheFileMenuIsC) {
    std::string dialog;
    // The letter alone chooses the entry in the open menu, with no Enter after it.
    driver.Key(GetAltCode('F')).Type("c").Then([&] { dialog = Rows(0, 24); }).Key(kbEsc).Key(kbAltX);
    app.Run();
    EXPECT_THAT(dialog, HasSubstr("Select data file:"));
}

TEST_F(ConvertToHpglTest, TheDialogShowsTheResetParameters) {
    std::string shown;
    ChooseLineFile("square.lin");
    // The region is the whole frame of the dialog, 63 columns by 19 rows, so a control that moves
    // by one column fails here just as a changed default does.
    driver.Then([&] { shown = Region(8, 3, 63, 19); }).Key(kbEsc).Key(kbAltX);
    app.Run();
    EXPECT_EQ(shown,
              "╔═[■]════════════════ Create HPGL Output ═════════════════════╗\n"
              "║                                                             ║\n"
              "║   Paper Size           Plot Parameters                      ║\n"
              "║    (•) A   (8½ x 11)   Minimum X coordinate:  10000.0       ║\n"
              "║    ( ) B   (11 x 17)   Minimum Y coordinate:  50000.0       ║\n"
              "║    ( ) C   (17 x 22)   Maximum X coordinate:  10000.0       ║\n"
              "║    ( ) D   (22 x 34)   Maximum Y coordinate:  50000.0       ║\n"
              "║    ( ) E   (34 x 44)   ──────────────────────────────────   ║\n"
              "║    ( ) A0              Delete points too close?  (•) No     ║\n"
              "║    ( ) A1              Tolerance:  0.5    ▐↓▌    ( ) Yes    ║\n"
              "║    ( ) A2              ──────────────────────────────────   ║\n"
              "║    ( ) A3              Rotate:  (•) 0°         Scale X/Y:   ║\n"
              "║    ( ) A4                       ( ) 90°        1.0    ▐↓▌   ║\n"
              "║                                                             ║\n"
              "║   Output File:  HGPLFILE                              ▐↓▌   ║\n"
              "║                                                             ║\n"
              "║                      Ok    ▄     Cancel  ▄                  ║\n"
              "║                   ▀▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀                  ║\n"
              "╚═════════════════════════════════════════════════════════════╝");
}

TEST_F(ConvertToHpglTest, ItsDataRecordIsTheParametersIn152Bytes) {
    // Each value differs from the default shown by the dialog, so a field that SetData or GetData
    // passed over would be noticed. Paper size 7 is A2, counting from 0 at A.
    THpglParams p = Params(7, "-1.5", "2", "3e3", "44", 1, "2.0", 1, "0.25");
    p.OutputFile = "plots/north.hpgl";
    TDataRecord record = HpglRecord(p);
    EXPECT_EQ(record.Size(), hpglRecordSize);
    // The sum of the controls' data: three radio groups of 2 bytes make 6, six fields of 10
    // characters plus an end byte make 66, and the output name of 79 plus one makes 80. A control
    // added, removed or resized changes the size, and the record has to follow it.
    EXPECT_EQ(hpglRecordSize, 152u);
    TOwnedView<TEntryDialog> d = NewHpglDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DataSize(), hpglRecordSize);
    d->SetData(record.Data());
    TDataRecord back(d->DataSize());
    d->GetData(back.Data());
    d.reset();
    EXPECT_EQ(HpglParamsFrom(back), p);
    // Comparing the bytes also covers what the parameters do not show, such as the bytes behind
    // the end of a short text.
    EXPECT_EQ(back.Bytes(), record.Bytes());
}

namespace {
// A data control or history button of the dialog: where it is, how long a
// text it takes, its help context and its history list.
std::string Describe(TView* v) {
    char at[64];
    TRect r = v->GetBounds();
    std::snprintf(at, sizeof at, " (%d,%d)-(%d,%d) help 0x%04X", r.a.x, r.a.y, r.b.x, r.b.y, v->helpCtx);
    if (auto* line = dynamic_cast<TInputLine*>(v))
        return "input" + std::string(at) + " max " + std::to_string(line->maxLen);
    if (dynamic_cast<TRadioButtons*>(v)) return "radios" + std::string(at);
    if (auto* h = dynamic_cast<THistory*>(v))
        return "history" + std::string(at) + " list " + std::to_string(h->historyId);
    // Labels, buttons and other views give an empty string, which the caller leaves out of its
    // list.
    return "";
}
}

TEST_F(ConvertToHpglTest, ItsControlsTheirPlacesHelpContextsAndHistoryLists) {
    TOwnedView<TEntryDialog> d = NewHpglDialog();
    ASSERT_NE(d, nullptr);
    std::vector<std::string> controls;
    // The list is compared in the order ForEach visits the views, so their order is fixed as well
    // as their places. Bounds are relative to the dialog and leave out the second corner:
    // (47,3)-(59,4) is one row of 12 columns, for a text of up to 10. Tolerance, scale and output
    // file have lists 18, 19 and 20; two buttons with the same number would share their entries.
    d->ForEach([&](TView* v) {
        std::string s = Describe(v);
        if (!s.empty()) controls.push_back(s);
    });
    d.reset();
    EXPECT_EQ(controls,
              (std::vector<std::string>{
                  "radios (4,3)-(23,13) help 0x3310",
                  "input (47,3)-(59,4) help 0x3320 max 10",
                  "input (47,4)-(59,5) help 0x3320 max 10",
                  "input (47,5)-(59,6) help 0x3320 max 10",
                  "input (47,6)-(59,7) help 0x3320 max 10",
                  "radios (50,8)-(59,10) help 0x3330",
                  "input (36,9)-(44,10) help 0x3330 max 10",
                  "history (44,9)-(47,10) help 0x03FF list 18",
                  "radios (33,11)-(42,13) help 0x3340",
                  "input (48,12)-(56,13) help 0x3350 max 10",
                  "history (56,12)-(59,13) help 0x03FF list 19",
                  "input (17,14)-(56,15) help 0x3360 max 79",
                  "history (56,14)-(59,15) help 0x03FF list 20",
              }));
}

TEST_F(ConvertToHpglTest, A4AndANameGiveTheNoticeAndThePlot) {
    std::string notice, afterTicks;
    ChooseLineFile("square.lin");
    // The dialog opens with the focus on the paper sizes and A chosen, number 0. Nine steps down
    // lead to number 9, the last button, which is the value checked in the settings below.
    for (int i = 0; i < 9; ++i) driver.Key(kbDown);  // paper size A4
    // Inside the dialog Alt-F goes to the Output File field, not to the File menu. The typed name
    // replaces the one shown there.
    driver.Key(GetAltCode('F'))
        .Type("plot.hpgl")
        .Key(kbF9)
        .Then([&] { notice = Rows(0, 24); })
        .Ticks(20)
        .Idle()
        .Then([&] { afterTicks = Rows(0, 24); })
        .Key(kbAltX);
    app.Run();
    // No key closes the notice in this test: it goes by itself within the 20 ticks, a little over
    // a second on the real clock.
    EXPECT_THAT(notice, HasSubstr("Conversion to HPGL complete."));
    EXPECT_THAT(afterTicks, Not(HasSubstr("Conversion to HPGL complete."))) << "closed after 20 ticks";
    EXPECT_EQ(ReadWholeFile(dir / "plot.hpgl"), SquarePlot());
    EXPECT_EQ(Settings.Hpgl.PaperSize, 9);
    EXPECT_EQ(Settings.Hpgl.OutputFile, "plot.hpgl");
    EXPECT_EQ(HistoryStr(hpglOutputFileHistory, 0), "plot.hpgl");
    EXPECT_EQ(HistoryStr(hpglDataFileHistory, 0), "square.lin");
}

TEST_F(ConvertToHpglTest, TheNoticeCountsTheSkippedLines) {
    // Two lines hold no pair of coordinates: the title, and the last one, where the comma is not
    // taken as a decimal point. The plot still has to equal that of the bare square.
    std::ofstream(dir / "notes.lin") << "North map\n" << SquareWithDot() << "12,5 7\n";
    Settings.Hpgl = A4FromData();
    Settings.Hpgl.OutputFile = "plot.hpgl";
    std::string notice;
    ChooseLineFile("notes.lin");
    driver.Key(kbF9).Then([&] { notice = Rows(0, 24); }).Key(kbEsc).Key(kbAltX);
    app.Run();
    EXPECT_THAT(notice, HasSubstr("Conversion to HPGL complete. 2 lines skipped."));
    EXPECT_EQ(ReadWholeFile(dir / "plot.hpgl"), SquarePlot());
    // The remaining forms of the text are checked directly: one line takes the singular, and none
    // leaves out the second sentence.
    EXPECT_EQ(HpglCompleteText(1), "Conversion to HPGL complete. 1 line skipped.");
    EXPECT_EQ(HpglCompleteText(0), "Conversion to HPGL complete.");
}

TEST_F(ConvertToHpglTest, CancelInTheFileDialogShowsNoParameters) {
    // Starts as true so that the test fails if the callback is never reached. Other tests here
    // start their flags on the failing side for the same reason.
    bool dialog = true;
    Command(cmConvertHpgl);
    driver.Key(kbEsc).Then([&] { dialog = Shows("Create HPGL Output"); }).Key(kbAltX);
    app.Run();
    EXPECT_FALSE(dialog);
}

TEST_F(ConvertToHpglTest, WithMemoryLowItWarnsBeforeTheFileDialog) {
    // Set before Run, so the command meets the shortage at its very start and shows the warning in
    // place of the file dialog.
    memory.low = true;
    std::string shown;
    Command(cmConvertHpgl);
    driver.Then([&] { shown = Rows(0, 24); }).Key(kbEnter).Then([&] { memory.low = false; }).Key(kbAltX);
    app.Run();
    EXPECT_THAT(shown, HasSubstr("Not enough memory available."));
    EXPECT_THAT(shown, Not(HasSubstr("Select data file:")));
}

TEST_F(ConvertToHpglTest, WithMemoryLowAfterTheFileDialogItWarnsAndEnds) {
    THpglParams before = Settings.Hpgl;
    std::string shown;
    bool dialogAfter = true;
    Command(cmConvertHpgl);
    // Memory runs low between the typed name and Enter: the file dialog could still open, but the
    // parameter dialog after it cannot. The command then ends, with settings and folder as they
    // were.
    driver.Type("square.lin")
        .Then([&] { memory.low = true; })
        .Key(kbEnter)
        .Then([&] { shown = Rows(0, 24); })
        .Key(kbEnter)
        .Then([&] {
            memory.low = false;
            dialogAfter = Shows("Create HPGL Output");
        })
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(shown, HasSubstr("Not enough memory available."));
    EXPECT_FALSE(dialogAfter);
    EXPECT_EQ(Settings.Hpgl, before);
    EXPECT_EQ(Files(), "VORNEL.HLP square.lin ");
}

TEST_F(ConvertToHpglTest, CancelInTheDialogKeepsTheParametersAndWritesNothing) {
    THpglParams before = Settings.Hpgl;
    ChooseLineFile("square.lin");
    // The name is typed but not confirmed, so it must reach neither the settings nor the disk.
    driver.Key(GetAltCode('F')).Type("typed.hpgl").Key(kbEsc).Key(kbAltX);
    app.Run();
    EXPECT_EQ(Settings.Hpgl, before);
    EXPECT_EQ(Files(), "VORNEL.HLP square.lin ");
}

TEST_F(ConvertToHpglTest, AnExistingFileIsKeptOnNoAndReplacedOnYes) {
    Settings.Hpgl = A4FromData();
    Settings.Hpgl.OutputFile = "plot.hpgl";
    std::ofstream(dir / "plot.hpgl") << "EARLIER";
    std::string question;
    bool dialogAgain = false;
    std::string afterNo;
    ChooseLineFile("square.lin");
    // Enter on the question means Yes unless Tab has moved to No first. The first round answers No
    // and returns to the dialog; the second F9 asks again and Enter accepts. The file is read
    // inside the callback because by the end of the run it has been replaced.
    driver.Key(kbF9)
        .Then([&] { question = Rows(0, 24); })
        .Key(kbTab)  // to No
        .Key(kbEnter)
        .Then([&] {
            dialogAgain = Shows("Create HPGL Output");
            afterNo = ReadWholeFile(dir / "plot.hpgl");
        })
        .Key(kbF9)
        .Key(kbEnter)  // Yes
        .Key(kbEsc)    // the notice
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(question, HasSubstr("WARNING!"));
    EXPECT_THAT(question, HasSubstr("File already exists. Overwrite it?"));
    EXPECT_TRUE(dialogAgain);
    EXPECT_EQ(afterNo, "EARLIER");
    EXPECT_EQ(ReadWholeFile(dir / "plot.hpgl"), SquarePlot());
}

TEST_F(ConvertToHpglTest, AWrongFieldIsNamedAndTheDialogComesBackWithWhatWasTyped) {
    std::string warning, again;
    ChooseLineFile("square.lin");
    driver
        .Key(kbTab)  // Minimum X
        .Type("abc")
        .Key(kbF9)
        .Then([&] { warning = Rows(0, 24); })
        .Key(kbEnter)
        .Then([&] { again = Rows(0, 24); })
        .Key(kbEsc)
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(warning, HasSubstr("WARNING!"));
    EXPECT_THAT(warning, HasSubstr("Minimum X coordinate is not a number."));
    EXPECT_THAT(again, HasSubstr("Minimum X coordinate:  abc"));
    // The text was stored at F9, before the check refused it, so the later Esc does not take it
    // back. Cancel without an F9 before it leaves the settings alone, as the test above shows.
    EXPECT_EQ(Settings.Hpgl.MinX, "abc") << "OK keeps what was typed";
    EXPECT_EQ(Files(), "VORNEL.HLP square.lin ");
}

TEST_F(ConvertToHpglTest, AFileWithoutCoordinatesIsNamedAndNothingIsWritten) {
    // Neither line is a coordinate line, ENDLINE included. The fault lies in the data file, which
    // no parameter can mend, so the command ends instead of showing the dialog again.
    std::ofstream(dir / "notes.txt") << "no numbers here\nENDLINE\n";
    std::string warning;
    bool dialogAfter = true;
    ChooseLineFile("notes.txt");
    driver.Key(kbF9)
        .Then([&] { warning = Rows(0, 24); })
        .Key(kbEnter)
        .Then([&] { dialogAfter = Shows("Create HPGL Output"); })
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(warning, HasSubstr("WARNING!"));
    EXPECT_THAT(warning, HasSubstr("No coordinate lines in " + (dir / "notes.txt").string()));
    EXPECT_FALSE(dialogAfter);
    EXPECT_EQ(Files(), "VORNEL.HLP notes.txt square.lin ");
}

TEST_F(ConvertToHpglTest, ALineFileThatCannotBeOpenedEndsTheCommand) {
    std::string error;
    bool dialogAfter = true;
    ChooseLineFile("missing.lin");
    // The error is read straight after the file dialog, with no F9: a file that cannot be opened
    // is found before the parameters are asked for, while one without coordinates is found only at
    // the conversion.
    driver.Then([&] { error = Rows(0, 24); })
        .Key(kbEnter)
        .Then([&] { dialogAfter = Shows("Create HPGL Output"); })
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(error, HasSubstr("ERROR!"));
    EXPECT_THAT(error, HasSubstr("Cannot open file " + (dir / "missing.lin").string()));
    EXPECT_FALSE(dialogAfter);
}

TEST_F(ConvertToHpglTest, AnOutputNameThatCannotBeCreatedBringsTheDialogBack) {
    // The output name is taken by a directory. It exists, yet there must be no question about
    // overwriting it, and nothing may be left inside it.
    fs::create_directories(dir / "plots");
    Settings.Hpgl.OutputFile = "plots";
    auto [warning, dialogAgain] = ConvertSquareAndCloseTheWarning();
    EXPECT_THAT(warning, Not(HasSubstr("Overwrite"))) << "a directory is not a file to overwrite";
    EXPECT_THAT(warning, HasSubstr("Cannot open plots"));
    EXPECT_TRUE(dialogAgain);
    EXPECT_TRUE(fs::is_empty(dir / "plots"));
}

TEST_F(ConvertToHpglTest, AFullDiskIsReportedTheEarlierFileKeptAndTheDialogBack) {
    std::string lines;
    for (int i = 0; i < 2000; ++i) lines += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
    std::ofstream(dir / "long.lin") << lines;
    std::ofstream(dir / "plot.hpgl") << "EARLIER";
    Settings.Hpgl = A4FromData();
    Settings.Hpgl.OutputFile = "plot.hpgl";
    // Files of this process may grow to 4096 bytes, no further, as on a
    // full disk; the plot is longer.
    rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with an error instead, and that is what the program has to report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 4096;
    std::string error;
    bool dialogAgain = false;
    ChooseLineFile("long.lin");
    // The limit holds only from just before F9 until the error is on the screen, so the start of
    // the program and the file dialog run without it.
    driver.Then([&] { ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0); })
        .Key(kbF9)
        .Key(kbEnter)  // Yes, overwrite
        .Then([&] {
            setrlimit(RLIMIT_FSIZE, &old);
            error = Rows(0, 24);
        })
        .Key(kbEnter)
        .Then([&] { dialogAgain = Shows("Create HPGL Output"); })
        .Key(kbEsc)
        .Key(kbAltX);
    app.Run();
    // Put back once more in case the script ended before its callback did so; later tests in this
    // process would otherwise run under the small limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_THAT(error, HasSubstr("OUTPUT ERROR!"));
    EXPECT_THAT(error, HasSubstr("Disk possibly full."));
    EXPECT_TRUE(dialogAgain);
    EXPECT_EQ(ReadWholeFile(dir / "plot.hpgl"), "EARLIER");
    // The list also shows that the half-written temporary file is gone.
    EXPECT_EQ(Files(), "VORNEL.HLP long.lin plot.hpgl square.lin ");
}

TEST_F(ConvertToHpglTest, NothingInsideTheWindowBringsTheDialogBack) {
    // A window from 500 to 600 both ways holds no point of the square. The numbers are valid, so
    // the refusal comes from the conversion and not from the check of the fields.
    Settings.Hpgl = Params(paperA4, "500", "500", "600", "600");
    Settings.Hpgl.OutputFile = "plot.hpgl";
    auto [warning, dialogAgain] = ConvertSquareAndCloseTheWarning();
    EXPECT_THAT(warning, HasSubstr("No point lies between the minimum and maximum coordinates."));
    EXPECT_TRUE(dialogAgain);
    EXPECT_FALSE(fs::exists(dir / "plot.hpgl"));
}

TEST_F(ConvertToHpglTest, TheAxisTransformsLinesAreReadYFirst) {
    // Each line gives y and then x: "0 200" is the point x 200, y 0. The outline is therefore 200
    // wide and 100 high; read x first it would stand upright and not match WidePlot().
    std::ofstream(dir / "axis.lin") << Lines({"0 0", "0 200", "100 200", "100 0", "0 0", "ENDLINE"});
    Settings.Calib.Kind = ckAxis;
    Settings.Hpgl = A4FromData();
    Settings.Hpgl.OutputFile = "plot.hpgl";
    ChooseLineFile("axis.lin");
    driver.Key(kbF9).Key(kbEsc).Key(kbAltX);
    app.Run();
    EXPECT_EQ(ReadWholeFile(dir / "plot.hpgl"), WidePlot());
}

TEST_F(ConvertToHpglTest, F1GivesTheTopicOfTheFocusedControl) {
    std::string paper, output;
    ChooseLineFile("square.lin");
    // The paper sizes have the focus when the dialog opens, so the first F1 asks about them. The
    // kbEsc after each F1 closes the help, and the one after that the dialog.
    driver.Key(kbF1)
        .Then([&] { paper = Rows(0, 24); })
        .Key(kbEsc)
        .Key(GetAltCode('F'))
        .Key(kbF1)
        .Then([&] { output = Rows(0, 24); })
        .Key(kbEsc)
        .Key(kbEsc)
        .Key(kbAltX);
    app.Run();
    EXPECT_THAT(paper, HasSubstr("TOPIC PAPER"));
    EXPECT_THAT(output, HasSubstr("TOPIC OUTPUT"));
}
