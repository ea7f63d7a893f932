/*
 * Checks how a typed CRS becomes an EPSG number and how that number is turned back into a name and
 * a text. ReadCrsText runs over a table of accepted and refused texts; 0 stands for no CRS, which
 * both name functions turn into an empty string.
 */
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include "export/map_crs.h"
#include "support/case_names.h"

namespace {
struct TCrsCase {
    const char* text;
    bool ok;
    int epsg;
    const char* problem;
};
void PrintTo(const TCrsCase& c, std::ostream* os) { *os << Quoted(c.text); }
class ReadCrsTextTest : public ::testing::TestWithParam<TCrsCase> {};
}

TEST_P(ReadCrsTextTest, TakesAnEpsgCodeThatGdalKnows) {
    const TCrsCase& c = GetParam();
    // Starting at -1, which no row expects, shows that 0 was really stored for "" and "none". For
    // a refused text only the message is compared, not epsg.
    int epsg = -1;
    std::string problem;
    EXPECT_EQ(ReadCrsText(c.text, epsg, problem), c.ok);
    if (c.ok) {
        EXPECT_EQ(epsg, c.epsg);
    } else {
        EXPECT_EQ(problem, c.problem);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadCrsTextTest,
    ::testing::Values(TCrsCase{"EPSG:32633", true, 32633, ""}, TCrsCase{"epsg:4326", true, 4326, ""},
                      TCrsCase{"  31467 ", true, 31467, ""}, TCrsCase{"", true, 0, ""}, TCrsCase{"none", true, 0, ""},
                      TCrsCase{"EPSG:999999", false, 0, "Unknown CRS: EPSG:999999"},
                      TCrsCase{"EPSG:0", false, 0, "Not an EPSG code: EPSG:0"},
                      TCrsCase{"UTM 33", false, 0, "Not an EPSG code: UTM 33"},
                      TCrsCase{"EPSG:-5", false, 0, "Not an EPSG code: EPSG:-5"},
                      TCrsCase{"EPSG:99999999999", false, 0, "Not an EPSG code: EPSG:99999999999"}),
    TPrintedCaseName());

TEST(CrsName, IsGdalsNameOfTheSystem) {
    EXPECT_EQ(CrsName(32633), "WGS 84 / UTM zone 33N");
    EXPECT_EQ(CrsName(0), "");
    EXPECT_EQ(CrsText(4326), "EPSG:4326");
    EXPECT_EQ(CrsText(0), "");
}
