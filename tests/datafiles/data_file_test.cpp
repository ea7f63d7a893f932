/*
 * Feeds small files held in memory to TDataFileReader and checks the features it gives, their
 * texts, figures and line numbers, and the lines it reports as unreadable. Pair and Outcrop build
 * lines in the fixed columns; ReadAll drives a reader until Next returns false and then collects
 * its state into a TReadOut for the tests to inspect. A source that fails on its second read shows
 * how an error differs from the end of a file. TLineNumbers and StrikeFromDipDirection are also
 * tested on their own, without a reader.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>
#include "datafiles/data_file.h"
#include "support/case_names.h"

using ::testing::ElementsAre;

namespace {
// A pair as the runs write it with the default precision: each number
// right-aligned in 10 columns, two blanks between.
std::string Pair(const char* x, const char* y) {
    // The widths are minimums: a longer number is kept whole and pushes what follows to the right.
    // Two numbers of up to 10 characters give 22; a result over 63 would be cut to fit buf.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%10s  %10s", x, y);
    return buf;
}

// An outcrop line: the pair, elevation in 12, dip direction in 5, dip in 3,
// two blanks and the other text.
std::string Outcrop(const char* x, const char* y, const char* elev, const char* dipDir, const char* dip,
                    const char* other) {
    // After a 22-character pair the elevation ends in column 34, the dip direction in 39 and the
    // dip in 42, and the text starts in 45. A figure wider than its field moves everything after
    // it, which the outcrop test relies on.
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s%12s%5s%3s  %s", Pair(x, y).c_str(), elev, dipDir, dip, other);
    return buf;
}

struct TReadOut {
    std::vector<TDataFeature> features;
    TLineNumbers unreadable;
    bool failed = false;
};

// Next returns false both at the end and on a failed read, so Failed is asked after the loop, when
// the list of unreadable lines is complete too. The one f is reused, and push_back stores a copy
// of it for each feature.
TReadOut ReadAll(const std::string& bytes, TDataKind kind, bool yFirst = false) {
    TMemoryByteSource source(bytes);
    TDataFileReader reader(source, kind, yFirst);
    TReadOut out;
    TDataFeature f;
    while (reader.Next(f)) out.features.push_back(f);
    out.failed = reader.Failed();
    out.unreadable = reader.Unreadable();
    return out;
}

std::vector<TDataPoint> Points(const TDataFeature& f) { return f.Points; }
}

TEST(DataFileReader, PointsInBothLineEndsAndYFirst) {
    std::string file = Pair("123.00", "456.00") + "\r\n" + Pair("-1.50", "2.25") + "\n\r\n" + Pair("7", "8");
    TReadOut xFirst = ReadAll(file, TDataKind::Points);
    ASSERT_EQ(xFirst.features.size(), 3u);
    EXPECT_THAT(Points(xFirst.features[0]), ElementsAre(TDataPoint{123, 456}));
    EXPECT_THAT(Points(xFirst.features[1]), ElementsAre(TDataPoint{-1.5, 2.25}));
    EXPECT_EQ(xFirst.features[2].FirstLine, 4u) << "the blank line counts as a line of the file";
    EXPECT_EQ(xFirst.unreadable.Count, 0u);
    TReadOut yFirst = ReadAll(file, TDataKind::Points, true);
    ASSERT_EQ(yFirst.features.size(), 3u);
    EXPECT_THAT(Points(yFirst.features[0]), ElementsAre(TDataPoint{456, 123}));
}

TEST(DataFileReader, WellTextsStandAfterThePairsColumns) {
    std::string file = Pair("1.00", "2.00") + "  Well 7, dry\r\n" +  // the usual line
        Pair("3.00", "4.00") + "  \r\n" +                            // Ok on an empty field
        Pair("5.00", "6.00") + "   indented  \r\n" +                 // the text's own blank stays
        Pair("7.00", "8.00") + "  Brunnen Großkühl öl\r\n" +         // UTF-8 kept byte for byte
        "-120.495000   35.75000  cut pair\r\n" +                     // a Lon-Lat pair cut to 22
        "1 2  hand made\n";                                          // not in the columns
    TReadOut r = ReadAll(file, TDataKind::Wells);
    // An empty text or a line out of the columns still gives a feature, so the index of a feature
    // below is its line number less one.
    ASSERT_EQ(r.features.size(), 6u);
    EXPECT_EQ(r.features[0].Text, "Well 7, dry");
    EXPECT_EQ(r.features[1].Text, "");
    // Of the three blanks after the pair, two are the separator and the third belongs to the text;
    // the blanks at the end are dropped.
    EXPECT_EQ(r.features[2].Text, " indented");
    EXPECT_EQ(r.features[3].Text, "Brunnen Großkühl öl");
    // This pair is 11 + 3 + 8 = 22 characters, as wide as the usual one, so its text starts in the
    // same column although the numbers do not keep to their 10.
    EXPECT_THAT(Points(r.features[4]), ElementsAre(TDataPoint{-120.495, 35.75}));
    EXPECT_EQ(r.features[4].Text, "cut pair");
    // At 14 characters the line is too short for the columns; the text is then what follows the
    // second number and its blanks.
    EXPECT_EQ(r.features[5].Text, "hand made");
    EXPECT_EQ(ReadAll(file, TDataKind::Positions).features.size(), 6u) << "outcrop positions read as wells";
}

TEST(DataFileReader, OutcropFiguresByTheirColumns) {
    std::string file = Outcrop("10.00", "20.00", "250", "45", "30", "sandstone, bedded") + "\r\n" +
        Outcrop("11.00", "21.00", "", "360", "", "") + "\r\n" +
        Outcrop("12.00", "22.00", "1.2E3", "0", "123456", "six-wide dip") + "\r\n" +
        Outcrop("13.00", "23.00", "approx 300", "90", "5", "") + "\r\n" +
        Outcrop("14.00", "24.00", "123456789012345", "90", "5", "elevation too wide") + "\r\n";
    TReadOut r = ReadAll(file, TDataKind::Outcrops);
    ASSERT_EQ(r.features.size(), 4u);
    const TDataFeature& a = r.features[0];
    EXPECT_THAT(Points(a), ElementsAre(TDataPoint{10, 20}));
    EXPECT_EQ(a.Elevation, (TFigure{"250", 250.0}));
    EXPECT_EQ(a.DipDirection, (TFigure{"45", 45.0}));
    EXPECT_EQ(a.Dip, (TFigure{"30", 30.0}));
    // 45 - 90 = -45, which is brought into the circle by adding 360.
    EXPECT_EQ(a.Strike, 315.0);
    EXPECT_EQ(a.Text, "sandstone, bedded");
    const TDataFeature& b = r.features[1];
    // A figure left empty has no number at all, so it can be told from a written 0.
    EXPECT_EQ(b.Elevation, (TFigure{"", std::nullopt}));
    EXPECT_EQ(b.Dip, (TFigure{"", std::nullopt}));
    EXPECT_EQ(b.Strike, 270.0) << "a dip direction of 360 is north";
    EXPECT_EQ(b.Text, "");
    const TDataFeature& c = r.features[2];
    EXPECT_EQ(c.Elevation, (TFigure{"1.2E3", 1200.0}));
    // The dip direction 0 and this dip stand side by side as 0123456 with no blank between; the
    // column where the dip starts is what parts them.
    EXPECT_EQ(c.Dip, (TFigure{"123456", 123456.0})) << "a dip wider than its columns is read whole";
    EXPECT_EQ(c.Strike, 270.0);
    EXPECT_EQ(c.Text, "six-wide dip");
    EXPECT_EQ(r.features[3].Elevation, (TFigure{"approx 300", std::nullopt})) << "the text is kept, the number empty";
    EXPECT_EQ(r.unreadable.Count, 1u);
    EXPECT_THAT(r.unreadable.First, ElementsAre(5u)) << "a figure that shifted the columns";
}

TEST(DataFileReader, LinesAreSegmentsEndedByEndLine) {
    std::string file = Pair("0.00", "0.00") + "\r\n" + Pair("1.00", "0.00") + "\r\nENDLINE\r\nENDLINE\r\n" +
        Pair("5.00", "5.00") + "\r\nENDLINE\r\n" +  // a segment of one point
        "garbage\r\n" + Pair("2.00", "2.00") + "\r\n" + Pair("2.00", "3.00") + "  250\r\n" +
        Pair("3.00", "3.00");  // the last segment lacks its ENDLINE
    TReadOut r = ReadAll(file, TDataKind::Lines);
    // The second of the two ENDLINEs closes nothing and gives no empty segment.
    ASSERT_EQ(r.features.size(), 3u);
    EXPECT_THAT(Points(r.features[0]), ElementsAre(TDataPoint{0, 0}, TDataPoint{1, 0}));
    EXPECT_EQ(r.features[0].FirstLine, 1u);
    EXPECT_EQ(r.features[0].LastLine, 2u);
    EXPECT_THAT(Points(r.features[1]), ElementsAre(TDataPoint{5, 5}));
    EXPECT_THAT(Points(r.features[2]), ElementsAre(TDataPoint{2, 2}, TDataPoint{3, 3}));
    EXPECT_THAT(r.unreadable.First, ElementsAre(7u, 9u)) << "text, and a contour line in a lines file";
    EXPECT_FALSE(r.failed);
}

TEST(DataFileReader, ContoursEndAtEndLineAndWhereTheElevationChanges) {
    std::string file = Pair("0.00", "0.00") + "  250\r\n" + Pair("1.00", "0.00") + "  250\r\nENDLINE\r\n" +
        Pair("0.00", "1.00") + "  250\r\n" + Pair("1.00", "1.00") + "  250\r\n" +
        // a second run appended without ENDLINE
        Pair("0.00", "2.00") + "  300 m\r\n" + Pair("1.00", "2.00") + "  300 m\r\n" + Pair("0.00", "3.00") + "  \r\n";
    TReadOut r = ReadAll(file, TDataKind::Contours);
    ASSERT_EQ(r.features.size(), 4u);
    EXPECT_EQ(r.features[0].Elevation, (TFigure{"250", 250.0}));
    EXPECT_EQ(r.features[0].Points.size(), 2u);
    EXPECT_EQ(r.features[1].Elevation, (TFigure{"250", 250.0}));
    EXPECT_EQ(r.features[1].FirstLine, 4u);
    EXPECT_EQ(r.features[2].Elevation, (TFigure{"300 m", std::nullopt}));
    EXPECT_THAT(Points(r.features[2]), ElementsAre(TDataPoint{0, 2}, TDataPoint{1, 2}));
    EXPECT_EQ(r.features[2].FirstLine, 6u);
    EXPECT_EQ(r.features[2].LastLine, 7u);
    EXPECT_EQ(r.features[3].Elevation, (TFigure{"", std::nullopt}));
    EXPECT_EQ(r.features[3].Points.size(), 1u);
}

namespace {
struct TUnreadableCase {
    const char* name;
    std::string line;
    TDataKind kind;
};
// Shows the first 60 characters at most, since one case holds a line of 100000 digits.
void PrintTo(const TUnreadableCase& c, std::ostream* os) {
    *os << c.name << " " << DataKindName(c.kind) << " " << Quoted(c.line.substr(0, 60));
}
class UnreadableLineTest : public ::testing::TestWithParam<TUnreadableCase> {};
}

TEST_P(UnreadableLineTest, IsCountedByNumberAndTheNextLineIsRead) {
    const TUnreadableCase& c = GetParam();
    // The neighbours must be readable for the kind under test: an outcrops file needs the full
    // columns, and a bare pair is itself one of the unreadable cases there.
    std::string good = c.kind == TDataKind::Outcrops ? Outcrop("1", "2", "3", "4", "5", "x") : Pair("1.00", "2.00");
    TReadOut r = ReadAll(good + "\r\n" + c.line + "\r\n" + good + "\r\n", c.kind);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.unreadable.Count, 1u);
    EXPECT_THAT(r.unreadable.First, ElementsAre(2u));
    // Points are summed over the features because the two good lines are two features in a points
    // file but one segment in a lines file; the sum is 2 either way.
    size_t points = 0;
    for (const TDataFeature& f : r.features) points += f.Points.size();
    EXPECT_EQ(points, 2u);
}

// Each line must be unreadable for the kind beside it; the same text may be good for another, as
// ENDLINE is in a lines file. The NulByte line gives its length, 4, because a string made from the
// bare literal would stop before the zero byte and leave the readable pair 1 2.
INSTANTIATE_TEST_SUITE_P(
    Lines, UnreadableLineTest,
    ::testing::Values(TUnreadableCase{"NaN", "nan 1", TDataKind::Points},
                      TUnreadableCase{"Infinity", "1 -inf", TDataKind::Lines},
                      TUnreadableCase{"BeyondDouble", "1e400 2", TDataKind::Points},
                      TUnreadableCase{"OneNumber", "12.5", TDataKind::Wells},
                      TUnreadableCase{"Words", "no numbers here", TDataKind::Contours},
                      TUnreadableCase{"TextInAPointsFile", Pair("1", "2") + "  a well", TDataKind::Points},
                      TUnreadableCase{"EndLineInAWellsFile", "ENDLINE", TDataKind::Wells},
                      TUnreadableCase{"PointsLineInOutcrops", Pair("1", "2"), TDataKind::Outcrops},
                      TUnreadableCase{"NulByte", std::string("1 2\0", 4), TDataKind::Points},
                      TUnreadableCase{"LongerThanAnyRunWrites", Pair("1", "2") + "  " + std::string(300, 'x'),
                                      TDataKind::Wells},
                      TUnreadableCase{"ALongLineOfDigits", std::string(100000, '7'), TDataKind::Lines}),
    TPrintedCaseName());

TEST(DataFileReader, ExponentFormIsANumber) {
    TReadOut r = ReadAll("1.5E3 -2e-2\n", TDataKind::Points);
    ASSERT_EQ(r.features.size(), 1u);
    EXPECT_THAT(Points(r.features[0]), ElementsAre(TDataPoint{1500, -0.02}));
}

TEST(DataFileReader, AReadFailureEndsTheReadingAndSaysSo) {
    // Gives two whole lines, 8 bytes, on the first read and reports an error with -1 on the
    // second, so the failure comes while a segment is still open.
    class TBrokenSource : public TByteSource {
    public:
        ssize_t Read(char* buffer, size_t size) override {
            if (given) return -1;
            given = true;
            std::string s = "1 2\n3 4\n";
            size_t n = std::min(size, s.size());
            s.copy(buffer, n);
            return ssize_t(n);
        }
        bool Rewind() override { return false; }
        bool given = false;
    } source;
    TDataFileReader reader(source, TDataKind::Lines, false);
    TDataFeature f;
    // At a true end of file a last segment without ENDLINE is given, as
    // LinesAreSegmentsEndedByEndLine shows. Here the same open segment must be held back, because
    // more points may have followed.
    EXPECT_FALSE(reader.Next(f)) << "a segment cut by a failed read is not given as whole";
    EXPECT_TRUE(reader.Failed());
}

TEST(LineNumbers, NamesTheFirstFewAndCountsTheRest) {
    TLineNumbers n;
    EXPECT_EQ(n.Text(), "");
    n.Add(3);
    EXPECT_EQ(n.Text(), "line 3");
    n.Add(7);
    EXPECT_EQ(n.Text(), "lines 3 and 7");
    // With 3 and 7 this makes 12 lines. Text names the first five and counts the others: 12 - 5 =
    // 7 more.
    for (uint64_t k = 10; k < 20; ++k) n.Add(k);
    EXPECT_EQ(n.Count, 12u);
    EXPECT_EQ(n.Text(), "lines 3, 7, 10, 11, 12 and 7 more");
}

TEST(StrikeFromDipDirection, NinetyDegreesLessInAFullCircle) {
    EXPECT_EQ(StrikeFromDipDirection(90), 0);
    EXPECT_EQ(StrikeFromDipDirection(0), 270);
    EXPECT_EQ(StrikeFromDipDirection(45), 315);
    EXPECT_EQ(StrikeFromDipDirection(359), 269);
    // 820 - 90 = 730, and two full circles less leave 10, so an angle past 360 needs more than one
    // correction.
    EXPECT_EQ(StrikeFromDipDirection(720 + 100), 10);
}
