/*
 * Gives GuessDataKind small files in memory and checks the verdict, the kind it puts first and the
 * other kinds the file could be. Pair, P, Outcrop and Lines build the files, and each TGuessCase
 * row holds one with the expected guess. Two tests go beyond the table: one checks the counts of
 * data lines and unreadable lines, the other the sentence that GuessSentence makes of a guess.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>
#include "datafiles/kind_guess.h"
#include "support/case_names.h"

using ::testing::UnorderedElementsAreArray;

namespace {
std::string Pair(const char* x, const char* y) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%10s  %10s", x, y);
    return buf;
}
const std::string P = Pair("123.00", "456.00");
// Continues P in the outcrop columns: 12 for the elevation, 5 for the dip direction, 3 for the
// dip, two blanks and the text. It is built from P when the program starts, so P has to be defined
// above it.
const std::string Outcrop = P + "         250   45 30  sandstone";

std::string Lines(std::initializer_list<std::string> lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

using K = TDataKind;
using V = TGuessVerdict;

// An empty candidates list means that just the verdict is checked; the kind in such a row is a
// filler.
struct TGuessCase {
    const char* name;
    std::string file;
    V verdict;
    K kind;
    std::vector<K> candidates;
};
// Prints the name without the file, which may hold binary bytes.
void PrintTo(const TGuessCase& c, std::ostream* os) { *os << c.name; }
class GuessDataKindTest : public ::testing::TestWithParam<TGuessCase> {};
}

TEST_P(GuessDataKindTest, TellsTheKindAndHowSureItIs) {
    const TGuessCase& c = GetParam();
    TMemoryByteSource source(c.file);
    TKindGuess g = GuessDataKind(source);
    // A wrong verdict stops the test here, with the guess put into words, as the kind and
    // candidates would tell little after it.
    ASSERT_EQ(int(g.Verdict), int(c.verdict)) << GuessSentence(g, "F");
    if (!c.candidates.empty()) {
        EXPECT_EQ(DataKindName(g.Kind), DataKindName(c.kind));
        EXPECT_THAT(g.Candidates, UnorderedElementsAreArray(c.candidates));
    }
}

// A mixed file lists the kinds of all its lines together: outcrop lines with a bare pair give
// outcrops, points and lines. A repeated 250 does not shorten the list that W1 and W2 get, but it
// moves contours to the first place. The Binary row gives the length 16 because its literal has
// zero bytes inside.
INSTANTIATE_TEST_SUITE_P(
    Files, GuessDataKindTest,
    ::testing::Values(
        TGuessCase{"PointsMayBeALineWithoutEndLine", Lines({P, P}), V::Ambiguous, K::Points, {K::Points, K::Lines}},
        TGuessCase{"LinesHaveEndLine", Lines({P, P, "ENDLINE", P}), V::Sure, K::Lines, {K::Lines}},
        TGuessCase{
            "ContoursHaveEndLine", Lines({P + "  250", P + "  250", "ENDLINE"}), V::Sure, K::Contours, {K::Contours}},
        TGuessCase{
            "EmptyElevationContours", Lines({P + "  ", P + "  ", "ENDLINE"}), V::Sure, K::Contours, {K::Contours}},
        TGuessCase{"LongTextsAreWells",
                   Lines({P + "  Well 7, dry hole", P + "  x"}),
                   V::Sure,
                   K::Wells,
                   {K::Wells, K::Positions}},
        TGuessCase{"ShortTextsMayBeAContourWithoutEndLine",
                   Lines({P + "  W1", P + "  W2"}),
                   V::Ambiguous,
                   K::Wells,
                   {K::Wells, K::Positions, K::Contours}},
        TGuessCase{"ARepeatedElevationLooksLikeAContour",
                   Lines({P + "  250", P + "  250", P + "  250"}),
                   V::Ambiguous,
                   K::Contours,
                   {K::Wells, K::Positions, K::Contours}},
        TGuessCase{"Outcrops", Lines({Outcrop, Outcrop}), V::Sure, K::Outcrops, {K::Outcrops}},
        TGuessCase{"OutcropsAndPoints",
                   Lines({Outcrop, Outcrop, P}),
                   V::Mixed,
                   K::Outcrops,
                   {K::Outcrops, K::Points, K::Lines}},
        TGuessCase{"PointsAndWells",
                   Lines({P, P, P, P + "  Well 7, dry hole"}),
                   V::Mixed,
                   K::Points,
                   {K::Points, K::Wells, K::Positions, K::Contours}},
        TGuessCase{"LinesAndContours",
                   Lines({P, "ENDLINE", P + "  250", "ENDLINE"}),
                   V::Mixed,
                   K::Contours,
                   {K::Lines, K::Wells, K::Positions, K::Contours}},
        TGuessCase{"Empty", "", V::Empty, K::Points, {}},
        TGuessCase{"BlankLines", "\r\n  \r\n\n", V::Empty, K::Points, {}},
        TGuessCase{"OnlyEndLines", Lines({"ENDLINE", "ENDLINE"}), V::Empty, K::Points, {}},
        TGuessCase{"Prose", Lines({"Dear reader,", "this is not a data file."}), V::NotData, K::Points, {}},
        TGuessCase{"Binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + "\n" + P, V::Binary, K::Points, {}},
        TGuessCase{"NaNAndInfinityAreNoData", Lines({"nan nan", "inf -inf"}), V::NotData, K::Points, {}}),
    TPrintedCaseName());

TEST(GuessDataKind, CountsTheLinesNoRunWrites) {
    std::string file = Lines({P, "ENDLINE", "what is this?", P, "ENDLINE", "1 2 3 4 x"});
    TMemoryByteSource source(file);
    TKindGuess g = GuessDataKind(source);
    EXPECT_EQ(int(g.Verdict), int(V::Mixed)) << "the last line has a text after its pair";
    EXPECT_EQ(g.DataLines, 3u);
    EXPECT_EQ(g.Unreadable.Text(), "line 3");
}

TEST(GuessSentence, NamesTheFileAndTheKinds) {
    TKindGuess g;
    g.Verdict = V::Ambiguous;
    g.Kind = K::Points;
    g.Candidates = {K::Points, K::Lines};
    EXPECT_EQ(GuessSentence(g, "a.dat"), "a.dat may be a points file or a lines file.");
    // Candidates still holds points and lines, yet the sentence names wells: a sure guess is
    // worded from Kind. Wells and outcrop positions share a layout, so they are named together.
    g.Verdict = V::Sure;
    g.Kind = K::Wells;
    EXPECT_EQ(GuessSentence(g, "a.dat"), "a.dat is a wells or outcrop-positions file.");
    g.Verdict = V::Binary;
    EXPECT_EQ(GuessSentence(g, "a.dat"), "a.dat is not a text file.");
}
