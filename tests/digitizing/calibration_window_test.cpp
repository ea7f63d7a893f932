/*
 * Plays whole map calibrations through the screen, from the command to Ok or Cancel. Each test
 * first queues keys, tablet presses and screen captures on the driver; nothing of this happens
 * until Run, which works through the queue in order. The captures fill local strings by reference,
 * so the expectations on them stand after Run. After Ok the tests look at the settings, the files
 * and the coordinate display, and after Cancel at what was put back. Every queue must also close
 * what it opened, including the north calibration that follows Ok.
 */
#include <gmock/gmock.h>

#include "digitizing/review_calibration.h"
#include "digitizing/tablet_run_fixture.h"
#include "settings/config_format.h"
#include "settings/gcp_file.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The map: X = 500 + (x - 1000) / 20, Y = 200 + (y - 1000) / 20 on the
// tablet square from 1000 to 9000.
long double MapX(long x) { return 500 + (x - 1000) / 20.0L; }
// The divisor is a long double, so fractions survive: 1010 gives 200.5. The square's 8000 counts
// span 400 map units.
long double MapY(long y) { return 200 + (y - 1000) / 20.0L; }

// The methods marked as steps only queue input and must be called in the order a user would act.
// ListRow works on a picture already captured, and OnDisk reads the file at the moment of the
// call.
class CalibrationWindowTest : public TabletRunTest {
protected:
    // Steps: one of the first four known points, digitized and typed.
    void KnownPoint(long rx, long ry, const std::string& mx, const std::string& my) {
        // The press opens the point's dialog. Enter moves from X to Y, and F9 accepts both.
        Point(rx, ry);
        driver.Type(mx).Key(kbEnter).Type(my).Key(kbF9);
    }
    // Steps: Calibrate Map in X-Y with the corners of the square, the
    // fourth map X typed as fourthX.
    void FourPoints(const std::string& fourthX = "900") {
        // F9 accepts X-Y in the first dialog. The steps assume no saved control points, since with
        // some the program asks next whether to reuse them and the first press would come too
        // early. The last corner opens the calibration window.
        Command(cmCalibrateMap);
        driver.Key(kbF9);
        KnownPoint(1000, 1000, "500", "200");
        KnownPoint(9000, 1000, "900", "200");
        KnownPoint(1000, 9000, "500", "600");
        KnownPoint(9000, 9000, fourthX, "600");
    }
    // Steps: the window's hot letter, then the point digitized and its map
    // coordinates typed over what the dialog offers.
    void Take(char button, long rx, long ry, const std::string& mx, const std::string& my) {
        // 'a' adds a point, 'r' takes the highlighted one again, so for 'r' the highlight must
        // already be on the right row.
        driver.Type(std::string(1, button));
        Point(rx, ry);
        driver.Type(mx).Key(kbEnter).Type(my).Key(kbF9);
    }
    // Adds a point that agrees with the true map, so a misfit in the list comes from some other
    // point.
    void Add(long rx, long ry) { Take('a', rx, ry, Text(MapX(rx)), Text(MapY(ry))); }
    static std::string Text(long double v) {
        char s[32];
        std::snprintf(s, sizeof s, "%.2Lf", v);
        return s;
    }
    // The screen row that shows point n of the list.
    std::string ListRow(const std::string& screen, int n) const {
        std::istringstream in(screen);
        std::string row;
        // The number is right-aligned in two columns, so one digit has one more space before it.
        // That keeps 1 from matching 10, while "4*" is still found as 4. A screen without the row
        // gives an empty string.
        const std::string start = (n < 10 ? "║   " : "║  ") + std::to_string(n);
        while (std::getline(in, row))
            if (row.find(start) != std::string::npos && row.find("Tab X") == std::string::npos) return row;
        return "";
    }
    // Esc at the north prompt that follows Ok. Without it the run would still be waiting there.
    void NoNorth() { driver.Key(kbEsc); }
    // Decodes into fresh settings, so a comparison shows what was written and not what the program
    // holds in memory.
    TSettings OnDisk() const {
        TSettings s;
        DecodeConfig(FileText(ConfigFileName), s);
        return s;
    }
};

}  // namespace

// The whole journey of a calibration the user can trust: a mistyped
// fourth point shows in the affine misfit, a fifth point marks it, taking
// it again with the right value brings the figures to zero.
TEST_F(CalibrationWindowTest, AMistypedPointIsSeenMarkedAndMendedBeforeTheFitIsAccepted) {
    std::string four, five, six, mended, north, hint;
    FourPoints("910");
    driver.Then([&] {
        four = Screen();
        hint = Row(24);
    });
    // An added point becomes the highlighted one. After the sixth, two steps up therefore reach
    // point 4.
    Add(5000, 3000);
    driver.Then([&] { five = Screen(); });
    Add(3000, 6000);
    driver.Then([&] { six = Screen(); });
    // Point 4 highlighted, taken again; its map coordinates are offered.
    driver.Key(kbUp).Key(kbUp);
    std::string offered;
    // Done by hand instead of with Take, because the screen must be captured before anything is
    // typed. F9 straight after the X keeps the Y that was offered, 600.
    driver.Type("r");
    Point(9000, 9000);
    driver.Then([&] { offered = Screen(); }).Type("900").Key(kbF9);
    driver.Then([&] { mended = Screen(); }).Key(kbF9);
    driver.Then([&] { north = Screen(); });
    NoNorth();
    Run();
    // The fourth X is 10 too large. An affine fit of four corners of a square has one equation to
    // spare in X and spreads the error evenly, 10 / 4 = 2.50 at each corner with alternating
    // signs, so the RMS is 2.50 too.
    EXPECT_THAT(four, HasSubstr("RMS of the affine misfit 2.50, 4 points in use, projective fit."));
    EXPECT_THAT(four, HasSubstr("Add a fifth point."));
    EXPECT_THAT(ListRow(four, 4), HasSubstr("9000   9000        910        600  -2.50   0.00   2.50  2.0      -"));
    EXPECT_THAT(hint, HasSubstr("F1 Help  F9 Ok  Esc Cancel"));
    EXPECT_THAT(hint, HasSubstr("Figures of the fit; * marks the worst point."));

    // Any four of five points fit exactly: the fifth shows the misfit but
    // cannot tell which point is wrong; the sixth can.
    EXPECT_THAT(five, HasSubstr("With 5 points the figures show that the points disagree, not which one"));
    for (int n = 1; n <= 5; ++n) EXPECT_THAT(ListRow(five, n), Not(HasSubstr("*"))) << n;
    EXPECT_THAT(ListRow(five, 5), HasSubstr("5000   3000        700        300"));
    // The other four points follow the true map exactly and put point 4 at 900, which is 10 away
    // from the 910 typed.
    EXPECT_THAT(ListRow(five, 4), HasSubstr("  10.0")) << "the other four put point 4 where it belongs";
    EXPECT_THAT(ListRow(six, 4), HasSubstr(" 4* "));
    EXPECT_THAT(six, HasSubstr("Point 4 (marked *) disagrees most with the others."));

    EXPECT_THAT(offered, HasSubstr("Known point 4 again:"));
    EXPECT_THAT(offered, HasSubstr("Enter X coordinate:    910 ")) << "offered for editing";
    EXPECT_THAT(mended, HasSubstr("RMS 0.00, 6 points in use, projective fit."));
    EXPECT_THAT(mended, HasSubstr("Every point is where the fit puts it."));
    EXPECT_THAT(ListRow(mended, 4), HasSubstr("900        600   0.00   0.00   0.00  0.0   0.00"));
    EXPECT_THAT(north, HasSubstr("Digitize SOUTH end of north-striking line...")) << "north follows Ok";

    // The lists count from 0, so index 3 is point 4.
    ASSERT_EQ(Settings.ControlPoints.size(), 6u);
    EXPECT_EQ(Settings.ControlPoints[3].MapX, 900);
    EXPECT_EQ(Settings.KnownPoints[3].X, "900") << "a point of the four redone is its dialog's text next time";
    EXPECT_EQ(Settings.Companion.Get(FitChoiceKey), "projective");
    long double x = 0, y = 0;
    // Tablet 3000, 7000 is not one of the control points, so this tests the matrix between them:
    // it must give map 600, 500.
    ASSERT_TRUE(ApplyProjective(Settings.Calib.Matrix, 3000, 7000, x, y));
    EXPECT_NEAR(double(x), double(MapX(3000)), 1e-9);
    EXPECT_NEAR(double(y), double(MapY(7000)), 1e-9);
    // Written at once, with the points beside it.
    EXPECT_EQ(OnDisk().Calib.Matrix, Settings.Calib.Matrix);
    EXPECT_EQ(FileText(GcpFileName(ConfigFileName)), GcpText(Settings.Calib.Matrix, Settings.ControlPoints));
}

TEST_F(CalibrationWindowTest, ItFitsTheSmallestScreen) {
    std::string picture;
    // Resized before the command, so that the window is laid out for 80 by 24 from the start.
    driver.ResizeTo(80, 24);
    FourPoints("910");
    // Rows 2 to 21 are the 20 rows the window covers, borders included. Two columns on the sides
    // show what stands behind it.
    driver.Then([&] { picture = Rows(2, 21); }).Key(kbEsc);
    Run();
    // The Map window of the calibration stands under it, in the rows under
    // the prompts.
    EXPECT_EQ(picture,
              "▓╔═[■]═══════════════════════════ Calibration ════════════════════════════════╗▓\n"
              "▓║  Fit:  (•) Projective  ( ) Affine  ( ) Similarity                          ║▓\n"
              "▓║                                                                            ║▓\n"
              "▓║  No   Tab X  Tab Y      Map X      Map Y     dX     dY  Resid  Std Others  ║▓\n"
              "▓║   1    1000   1000        500        200  -2.50   0.00   2.50  2.0      -▲ ║▓\n"
              "▓║   2    9000   1000        900        200   2.50   0.00   2.50  2.0      -■ ║▓\n"
              "▓║   3    1000   9000        500        600   2.50   0.00   2.50  2.0      -░ ║▓\n"
              "▓║   4    9000   9000        910        600  -2.50   0.00   2.50  2.0      -░ ║▓\n"
              "▓║                                                                          ░ ║▓\n"
              "┌║                                                                          ░ ║┐\n"
              "│║                                                                          ░ ║│\n"
              "│║                                                                          ▼ ║│\n"
              "│║  RMS of the affine misfit 2.50, 4 points in use, projective fit.           ║│\n"
              "│║  Four points fit the projective calibration exactly, so these are the      ║│\n"
              "│║  misfit of the best affine fit: they show whether the points disagree,     ║│\n"
              "│║  not which one is wrong. Add a fifth point.                                ║│\n"
              "│║                                                                            ║│\n"
              "│║   Add point  ▄   Redo point ▄   Drop point ▄        Ok   ▄     Cancel  ▄   ║│\n"
              "│║   ▀▀▀▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀▀      ▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀   ║│\n"
              "│╚════════════════════════════════════════════════════════════════════════════╝│");
}

// Cancel puts back everything the command changed, from the coordinate
// type of its first dialog to the texts of the four points.
TEST_F(CalibrationWindowTest, CancelPutsBackWhatTheCommandChanged) {
    Settings.Precision.Decimals = 3;
    // A full copy taken after the decimals are set, so that the comparisons at the end start from
    // a known precision of 3.
    const TSettings before = Settings;
    const std::string onDisk = FileText(ConfigFileName);
    std::string afterCancel, onDiskAfter;
    Command(cmCalibrateMap);
    driver.Key(kbDown).Key(kbF9);  // Lon-Lat
    KnownPoint(1000, 1000, "8.5", "47.5");
    KnownPoint(9000, 1000, "8.6", "47.5");
    KnownPoint(1000, 9000, "8.5", "47.6");
    KnownPoint(9000, 9000, "8.6", "47.6");
    // The file is read inside the run, directly after Esc, so a later write cannot be mistaken for
    // one made by the cancelled calibration.
    driver.Key(kbEsc).Then([&] {
        afterCancel = Screen();
        onDiskAfter = FileText(ConfigFileName);
    });
    Run();
    EXPECT_THAT(afterCancel, Not(HasSubstr("north-striking"))) << "no north calibration after Cancel";
    EXPECT_EQ(Settings.Calib, before.Calib);
    EXPECT_EQ(Settings.CoordTypeChoice, before.CoordTypeChoice);
    EXPECT_EQ(Settings.Precision.Decimals, 3);
    EXPECT_EQ(Settings.KnownPoints, before.KnownPoints);
    EXPECT_EQ(Settings.ControlPoints, before.ControlPoints);
    EXPECT_EQ(onDiskAfter, onDisk) << "nothing is written for a cancelled calibration";
}

TEST_F(CalibrationWindowTest, TheFitChosenIsInForceAfterOkAndNamedInTheCompanion) {
    std::string affine, display;
    FourPoints("910");
    // "f" is the hot letter of Affine. The fit changes at once, without another press on the
    // tablet.
    driver.Type("f").Then([&] { affine = Screen(); });
    driver.Key(kbF9);
    NoNorth();
    // A record without a button only moves the position, which the display in the top row then
    // shows.
    Send(9000, 9000, false);
    driver.Then([&] { display = Region(56, 0, 24, 1); });
    Run();
    EXPECT_THAT(affine, HasSubstr("(•) Affine"));
    EXPECT_THAT(affine, HasSubstr("RMS 2.5, 4 points in use, affine fit."));
    EXPECT_THAT(affine, HasSubstr("any 3 of them fit exactly"));
    EXPECT_THAT(affine, Not(HasSubstr("affine misfit")));
    // An affine fit is stored as a projective matrix whose two perspective terms are zero. The
    // kind alone cannot tell the two apart, so the word in the companion keeps the choice.
    EXPECT_EQ(Settings.Calib.Kind, ckProjective);
    EXPECT_EQ(Settings.Calib.Matrix[0][2], 0);
    EXPECT_EQ(Settings.Calib.Matrix[1][2], 0);
    EXPECT_EQ(Settings.Companion.Get(FitChoiceKey), "affine");
    // The affine fit misses the typed 910 by its residual of 2.50, which gives 907.50.
    EXPECT_EQ(display, "     907.50      600.00 ") << "the affine fit's position of the fourth corner";
}

TEST_F(CalibrationWindowTest, TheCoordinateDisplayFollowsTheFitOnView) {
    std::string projective, affine;
    FourPoints("910");
    // The same position is sent before and after the change of fit, while the window is still
    // open. The projective fit passes through the typed 910 and the affine one gives 907.50, so
    // the display must use the fit being viewed and not wait for Ok.
    Send(9000, 9000, false);
    driver.Then([&] { projective = Region(56, 0, 24, 1); });
    driver.Type("f");
    Send(9000, 9000, false);
    driver.Then([&] { affine = Region(56, 0, 24, 1); }).Key(kbEsc);
    Run();
    EXPECT_EQ(projective, "     910.00      600.00 ");
    EXPECT_EQ(affine, "     907.50      600.00 ");
}

TEST_F(CalibrationWindowTest, DropTakesAPointOutWhileTheFitHasEnoughAndUseTakesItBack) {
    std::string refused, dropped, takenBack;
    FourPoints("910");
    // Four in use is what the projective fit needs.
    driver.Type("d").Then([&] { refused = Screen(); }).Key(kbEnter);
    Add(5000, 3000);
    // With the fifth point added, one step up reaches point 4, and five points in use leave one to
    // spare. While the highlighted point is out of use, the button changes to Use and its letter
    // to "u".
    driver.Key(kbUp).Type("d").Then([&] { dropped = Screen(); });
    driver.Type("u").Then([&] { takenBack = Screen(); });
    driver.Type("d").Key(kbF9);
    NoNorth();
    Run();
    EXPECT_THAT(refused, HasSubstr("The projective fit needs 4 points in use."));
    EXPECT_THAT(ListRow(dropped, 4), HasSubstr(" off "));
    // The four points left give 900 against the typed 910, so the difference is -10. The point
    // takes no part in the fit, hence the same 10 as residual and under Others.
    EXPECT_THAT(ListRow(dropped, 4), HasSubstr("-10.00   0.00  10.00  off  10.00"))
        << "checked against the fit of the others";
    EXPECT_THAT(dropped, HasSubstr("Use point"));
    EXPECT_THAT(dropped, HasSubstr("misfit 0.00, 4 points in use, projective fit.")) << "the four left agree";
    EXPECT_THAT(ListRow(takenBack, 4), Not(HasSubstr(" off ")));
    EXPECT_THAT(takenBack, HasSubstr("Drop point"));
    ASSERT_EQ(Settings.ControlPoints.size(), 5u);
    // The last "d" dropped it again before Ok, so the flag has to travel into the settings with
    // the point.
    EXPECT_FALSE(Settings.ControlPoints[3].InUse) << "a point not in use is kept";
    EXPECT_TRUE(Settings.ControlPoints[4].InUse);
}

TEST_F(CalibrationWindowTest, ARefusedFitSaysWhichPointsAndWhyAndOkIsRefused) {
    std::string verdict, box, still;
    FourPoints();
    // Point 2 taken again at the place of point 3.
    driver.Key(kbDown);
    // The window opens with point 1 highlighted, unlike after an added point, so a single step
    // down reaches point 2.
    Take('r', 1000, 9000, "900", "200");
    // F9 is refused here and opens the error box. Enter closes only the box, and Esc then cancels
    // the calibration.
    driver.Then([&] { verdict = Screen(); }).Key(kbF9);
    driver.Then([&] { box = Screen(); }).Key(kbEnter);
    driver.Then([&] { still = Screen(); }).Key(kbEsc);
    Run();
    EXPECT_THAT(verdict, HasSubstr("Points 2 and 3 were digitized at the same place on the tablet"));
    EXPECT_THAT(verdict, HasSubstr("No projective fit of the 4 points in use."));
    EXPECT_THAT(box, HasSubstr("ERROR!"));
    EXPECT_THAT(still, HasSubstr("Calibration")) << "the window stays";
    EXPECT_TRUE(Settings.ControlPoints.empty()) << "cancelled at the end";
}

TEST_F(CalibrationWindowTest, NoMoreThanTwentyPoints) {
    std::string refused;
    FourPoints();
    // Four rows of four points, X from 2000 to 2900 and Y from 2000 to 6500. All places differ, so
    // no fault for equal positions arises, and with the corners they make twenty.
    for (int i = 0; i < 16; ++i) Add(2000 + 300 * (i % 4), 2000 + 1500 * (i / 4));
    // At the limit "a" brings a message instead of the prompt for a press. Enter closes it, and
    // the twenty points can still be accepted.
    driver.Type("a").Then([&] { refused = Screen(); }).Key(kbEnter).Key(kbF9);
    NoNorth();
    Run();
    EXPECT_THAT(refused, HasSubstr("A calibration takes at most 20 control points."));
    EXPECT_EQ(Settings.ControlPoints.size(), 20u);
}

TEST_F(CalibrationWindowTest, EscAtThePromptOrTheDialogOfAnAddedPointLeavesTheWindowAsItWas) {
    std::string prompt, again, back;
    FourPoints();
    driver.Type("a").Then([&] { prompt = Screen(); }).Key(kbEsc);
    // This time the press is made and Esc closes the dialog, which leads back to the prompt. A
    // second Esc is needed to reach the window.
    driver.Type("a");
    Point(5000, 3000);
    driver.Key(kbEsc).Then([&] { again = Screen(); }).Key(kbEsc);
    driver.Then([&] { back = Screen(); }).Key(kbF9);
    NoNorth();
    Run();
    EXPECT_THAT(prompt, HasSubstr("Digitize known point 5..."));
    EXPECT_THAT(again, HasSubstr("Digitize known point 5...")) << "cancelling the dialog asks for the press again";
    EXPECT_THAT(back, HasSubstr("4 points in use"));
    EXPECT_EQ(Settings.ControlPoints.size(), 4u);
}

TEST_F(CalibrationWindowTest, LongitudeLatitudeResidualsAreInMetres) {
    std::string shown;
    Command(cmCalibrateMap);
    driver.Key(kbDown).Key(kbF9);
    KnownPoint(1000, 1000, "8.5", "47.5");
    KnownPoint(9000, 1000, "8.6", "47.5");
    KnownPoint(1000, 9000, "8.5", "47.6");
    // Longitude 0.001 degree too far east. A degree of longitude is about 75.2 km at this
    // latitude, so the quarter left at each corner, 0.00025 degree, is 18.8 m.
    KnownPoint(9000, 9000, "8.601", "47.6");
    driver.Then([&] { shown = Screen(); }).Key(kbEsc);
    Run();
    EXPECT_THAT(shown, HasSubstr("Lon        Lat   dE m   dN m  Resid"));
    // A quarter of 0.001 degree east at latitude 47.5: 18.80 m.
    EXPECT_THAT(shown, HasSubstr("RMS of the affine misfit 18.8 m, 4 points in use"));
}

TEST_F(CalibrationWindowTest, F1ExplainsTheFiguresAndTheDialogsOfMorePointsShowTheCalibrationsHelp) {
    std::string window, dialog;
    // Points the program at the help file in the source tree, so the texts expected below are
    // those of the real help.
    HelpFileName = std::string(VORNEL_SOURCE_DIR) + "/data/VORNEL.HLP";
    FourPoints();
    driver.Key(kbF1).Then([&] { window = Screen(); }).Key(kbEsc);
    driver.Type("a");
    Point(5000, 3000);
    // The four Esc keys close, in turn, the help, the point's dialog, the prompt for the press and
    // the calibration window.
    driver.Key(kbF1).Then([&] { dialog = Screen(); }).Key(kbEsc).Key(kbEsc).Key(kbEsc).Key(kbEsc);
    Run();
    EXPECT_THAT(window, HasSubstr("Shows how well the fit ties your control points to the map."));
    EXPECT_THAT(dialog, HasSubstr("Ties the tablet to your map."));
}

// The saved points are offered: each is pressed again where the map now
// lies, its map coordinates filled in.
TEST_F(CalibrationWindowTest, ALaterCalibrationOffersToReuseTheSavedPoints) {
    Settings.ControlPoints = {{1000, 1000, 500, 200},
                              {9000, 1000, 900, 200},
                              {1000, 9000, 500, 600},
                              {9000, 9000, 900, 600, false},
                              {5000, 3000, 700, 300}};
    std::string question, first, fifth, window;
    Command(cmCalibrateMap);
    // Enter accepts the offer. All five points are then asked for before the window opens, not
    // just the first four.
    driver.Key(kbF9).Then([&] { question = Screen(); }).Key(kbEnter);
    // The map moved 100 counts right on the tablet.
    const long moved[5][2] = {{1100, 1000}, {9100, 1000}, {1100, 9000}, {9100, 9000}, {5100, 3000}};
    for (int i = 0; i < 5; ++i) {
        // The press opens the dialog with the saved map coordinates in it, and F9 takes them
        // unchanged. The captures must stand between the two, while the dialog is open.
        Point(moved[i][0], moved[i][1]);
        if (i == 0) driver.Then([&] { first = Screen(); });
        if (i == 4) driver.Then([&] { fifth = Screen(); });
        driver.Key(kbF9);
    }
    driver.Then([&] { window = Screen(); }).Key(kbF9);
    NoNorth();
    Run();
    EXPECT_THAT(question, HasSubstr("Reuse the 5 saved control points?"));
    EXPECT_THAT(first, HasSubstr("Enter X coordinate:    500 "));
    EXPECT_THAT(fifth, HasSubstr("Known point 5:"));
    EXPECT_THAT(fifth, HasSubstr("Enter X coordinate:    700 "));
    EXPECT_THAT(window, HasSubstr("RMS 0.00, 5 points in use, projective fit."));
    ASSERT_EQ(Settings.ControlPoints.size(), 5u);
    // The tablet position is the new one, 5000 + 100, while the map coordinates are those saved.
    EXPECT_EQ(Settings.ControlPoints[4].TabletX, 5100);
    EXPECT_TRUE(Settings.ControlPoints[3].InUse) << "every point pressed again is in use";
}

TEST_F(CalibrationWindowTest, WithoutSavedPointsOrWhenTheOfferIsDeclinedTheFourArePressedAfresh) {
    // A single saved point is set here. "n" declines to reuse it and Esc at the first prompt then
    // gives up the calibration, so the point must still be in the settings afterwards.
    Settings.ControlPoints = {{1, 2, 3, 4}};
    std::string declined;
    Command(cmCalibrateMap);
    driver.Key(kbF9).Type("n").Then([&] { declined = Screen(); }).Key(kbEsc);
    Run();
    EXPECT_THAT(declined, HasSubstr("Digitize first known point..."));
    EXPECT_EQ(Settings.ControlPoints.size(), 1u);
}

// A setup of the axis kind (an older file): the window offers the axis
// transform, and choosing another fit sets the projective kind.
TEST_F(CalibrationWindowTest, AnAxisSetupKeepsItsKindUntilAnotherFitIsChosen) {
    Settings.Calib.Kind = ckAxis;
    std::string window;
    FourPoints();
    // The screen is captured before "p" chooses the projective fit, so it shows the kind the setup
    // came with.
    driver.Then([&] { window = Screen(); }).Type("p").Key(kbF9);
    NoNorth();
    Run();
    EXPECT_THAT(window, HasSubstr("(•) Axis"));
    EXPECT_THAT(window, HasSubstr("axis fit."));
    EXPECT_EQ(Settings.Calib.Kind, ckProjective);
    EXPECT_EQ(Settings.Companion.Get(FitChoiceKey), "projective");
    // Both casts are needed: the second would also give null if there were no display at all, and
    // the first rules that out.
    EXPECT_NE(dynamic_cast<TDigitizer*>(app.CoordDisplay()), nullptr);
    EXPECT_EQ(dynamic_cast<TAxisDigitizer*>(app.CoordDisplay()), nullptr) << "a digitizer of the projective kind";
}

TEST_F(CalibrationWindowTest, ReusedPointsGiveTheirTextsOnlyToTheDialogsThatOpen) {
    Settings.ControlPoints = {
        {1000, 1000, 501, 201}, {9000, 1000, 901, 201}, {1000, 9000, 501, 601}, {9000, 9000, 901, 601}};
    const auto before = Settings.KnownPoints;
    Command(cmCalibrateMap);
    // F9 accepts the coordinate type and Enter the offer to reuse the points.
    driver.Key(kbF9).Key(kbEnter);
    Point(1000, 1000);
    driver.Key(kbF9);
    // Back at the second point's prompt: Esc twice ends the calibration.
    driver.Key(kbEsc).Key(kbEsc).Key(kbEsc);
    Run();
    // The calibration ends at a prompt, before its window ever opens. The text of the one dialog
    // accepted stays, whereas Cancel in the window puts all four texts back.
    EXPECT_EQ(Settings.KnownPoints[0], (TKnownPointText{"501", "201"})) << "its dialog opened with them";
    EXPECT_EQ(Settings.KnownPoints[1], before[1]) << "no dialog opened for it";
    EXPECT_EQ(Settings.KnownPoints[3], before[3]);
}
