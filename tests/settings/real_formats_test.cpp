/*
 * Checks the conversion between long double and two byte formats: the 80-bit extended one, both
 * ways, and the 48-bit real, decoding only. Expected bytes are written as literals, so an error
 * made alike in encoder and decoder cannot cancel out. The constants need a long double with a
 * 64-bit significand and a 15-bit exponent; with a plain 64-bit double the largest value would
 * overflow and the smallest would become zero.
 */
#include "settings/real_formats.h"

#include <cmath>
#include <limits>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// Prints in storage order, lowest byte first. Each byte takes two digits and the terminating null,
// which fits the buffer of four.
std::string Hex(const uint8_t* p, size_t n) {
    std::string s;
    char buf[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", p[i]);
        s += (i ? " " : "") + std::string(buf);
    }
    return s;
}

// Hexadecimal floating-point text loses no bits, so equal texts mean equal values. It also keeps
// the sign of zero, which a numeric comparison ignores.
std::string ValueText(long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%La", v);
    return buf;
}

// A value and its 80-bit encoding, written out by hand: 8 bytes of
// significand (integer bit at the top of the last one), then the sign and
// exponent, little-endian.
struct ExtendedCase {
    const char* name;
    long double value;
    TExtendedBytes bytes;
};

void PrintTo(const ExtendedCase& c, std::ostream* os) {
    *os << c.name << " (" << ValueText(c.value) << " = " << Hex(c.bytes.data(), c.bytes.size()) << ")";
}

// The exponent is stored with 16383 added. 9600 is 1.171875 * 2^13: the top byte is 1.171875 * 128
// = 150 = 0x96 and the exponent 16396 = 0x400C. Denormals count units of 2^-16445, so 3 * 2^-16400
// is 3 * 2^45, which sets bits 5 and 6 of byte 5: 0x60.
const ExtendedCase extendedCases[] = {
    {"One", 1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
    {"MinusTwo", -2.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
    {"Half", 0.5L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
    {"Ten", 10.0L, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x02, 0x40}},
    {"NineThousandSixHundred", 9600.0L, {0, 0, 0, 0, 0, 0, 0, 0x96, 0x0C, 0x40}},
    {"OneTenth", 0.1L, {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
    {"Zero", 0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"MinusZero", -0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80}},
    {"LargestFinite",
     std::ldexp(static_cast<long double>(UINT64_MAX), 16383 - 63),
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F}},
    {"SmallestNormal", std::ldexp(1.0L, -16382), {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}},
    {"SmallestDenormal", std::ldexp(1.0L, -16445), {1, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}},
    {"NegativeDenormal", -std::ldexp(3.0L, -16400), {0, 0, 0, 0, 0, 0x60, 0, 0, 0x00, 0x80}},
};

class ExtendedTest : public ::testing::TestWithParam<ExtendedCase> {};

}  // namespace

TEST_P(ExtendedTest, EncodesToTheHandWrittenBytes) {
    const TExtendedBytes b = EncodeExtended(GetParam().value);
    EXPECT_EQ(Hex(b.data(), b.size()), Hex(GetParam().bytes.data(), GetParam().bytes.size()));
}

// Zero and minus zero compare equal as numbers, hence the comparison as text and the separate
// check of the sign bit.
TEST_P(ExtendedTest, DecodesToTheValueWithItsSign) {
    long double v = 12345;
    ASSERT_TRUE(DecodeExtended(GetParam().bytes, v));
    EXPECT_EQ(ValueText(v), ValueText(GetParam().value));
    EXPECT_EQ(std::signbit(v), std::signbit(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(Values, ExtendedTest, ::testing::ValuesIn(extendedCases),
                         [](const ::testing::TestParamInfo<ExtendedCase>& testCase) { return testCase.param.name; });

namespace {

struct NotANumberCase {
    const char* name;
    TExtendedBytes bytes;
};

void PrintTo(const NotANumberCase& c, std::ostream* os) {
    *os << c.name << " (" << Hex(c.bytes.data(), c.bytes.size()) << ")";
}

// Two kinds are refused: an exponent of all ones, whatever the significand, and a nonzero exponent
// whose integer bit (0x80 in byte 7) is clear.
const NotANumberCase notANumberCases[] = {
    {"PlusInfinity", {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
    {"MinusInfinity", {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}},
    {"QuietNaN", {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}},
    {"SignallingNaN", {1, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
    {"PseudoInfinity", {0, 0, 0, 0, 0, 0, 0, 0x00, 0xFF, 0x7F}},
    {"PseudoNaN", {5, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x7F}},
    {"UnnormalOne", {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F}},
    {"UnnormalZeroSignificand", {0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x40}},
};

class ExtendedNotANumberTest : public ::testing::TestWithParam<NotANumberCase> {};

}  // namespace

TEST_P(ExtendedNotANumberTest, IsRefusedAndLeavesTheValue) {
    // 42 is the marker that must survive the refusal.
    long double v = 42;
    EXPECT_FALSE(DecodeExtended(GetParam().bytes, v));
    EXPECT_EQ(v, 42);
}

INSTANTIATE_TEST_SUITE_P(Encodings, ExtendedNotANumberTest, ::testing::ValuesIn(notANumberCases),
                         [](const ::testing::TestParamInfo<NotANumberCase>& testCase) { return testCase.param.name; });

TEST(Extended, APseudoDenormalCountsLikeTheDenormalOfItsSignificand) {
    // Exponent 0 with the integer bit set: the smallest normal's scale.
    long double v = 0;
    ASSERT_TRUE(DecodeExtended({0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x00}, v));
    EXPECT_EQ(v, std::ldexp(1.0L, -16382));
}

TEST(Extended, InfinityAndNaNAreWrittenInTheFormatsOwnEncodings) {
    const TExtendedBytes inf = EncodeExtended(-HUGE_VALL);
    EXPECT_EQ(Hex(inf.data(), inf.size()), "00 00 00 00 00 00 00 80 FF FF");
    const TExtendedBytes nan = EncodeExtended(std::numeric_limits<long double>::quiet_NaN());
    // Only the bits that make a quiet NaN are checked: an exponent of all ones and the top
    // fraction bit. The mask leaves the sign open, and the payload is not compared.
    EXPECT_EQ(nan[9] & 0x7F, 0x7F);
    EXPECT_EQ(nan[8], 0xFF);
    EXPECT_NE(nan[7] & 0x40, 0) << "a quiet NaN";
}

namespace {

// Versions as the file stores them, worked out by hand: 2.0x = 1.0y * 2^1,
// so the exponent byte is 129 + 1 and the fraction is round(0.0y * 2^39).
struct VersionCase {
    const char* name;
    TReal48Bytes bytes;
    bool from202;
    bool from204;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.name << " (" << Hex(c.bytes.data(), c.bytes.size()) << ")";
}

const VersionCase versionCases[] = {
    {"V201", {0x82, 0x3D, 0x0A, 0xD7, 0xA3, 0x00}, false, false},
    {"V202", {0x82, 0x7B, 0x14, 0xAE, 0x47, 0x01}, true, false},
    {"V203", {0x82, 0xB8, 0x1E, 0x85, 0xEB, 0x01}, true, false},
    {"V204", {0x82, 0xF6, 0x28, 0x5C, 0x8F, 0x02}, true, true},
    {"V206", {0x82, 0x71, 0x3D, 0x0A, 0xD7, 0x03}, true, true},
    {"V1", {0x81, 0, 0, 0, 0, 0}, false, false},
    {"V9", {0x84, 0, 0, 0, 0, 0x10}, true, true},
    {"Zero", {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, false, false},
};

class VersionTest : public ::testing::TestWithParam<VersionCase> {};

}  // namespace

TEST_P(VersionTest, ComparesWithTheExtendedConstantsOfTheLayoutChanges) {
    const long double v = DecodeReal48(GetParam().bytes);
    EXPECT_EQ(v >= 2.02L, GetParam().from202) << ValueText(v);
    EXPECT_EQ(v >= 2.04L, GetParam().from204) << ValueText(v);
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionTest, ::testing::ValuesIn(versionCases),
                         [](const ::testing::TestParamInfo<VersionCase>& testCase) { return testCase.param.name; });

TEST(Real48, DecodesExactlyWithItsSign) {
    EXPECT_EQ(DecodeReal48({0x81, 0, 0, 0, 0, 0}), 1.0L);
    EXPECT_EQ(DecodeReal48({0x84, 0, 0, 0, 0, 0x10}), 9.0L);
    // The top bit of the last byte is the sign; the leading 1 of the significand is not stored.
    EXPECT_EQ(DecodeReal48({0x82, 0, 0, 0, 0, 0x80}), -2.0L);
    // 2.06 as stored: 1.03 rounded to 39 bits of fraction, times 2.
    EXPECT_EQ(DecodeReal48({0x82, 0x71, 0x3D, 0x0A, 0xD7, 0x03}), std::ldexp(0x83D70A3D71LL * 1.0L, -38));
    // The spacing of stored values here is 2^-38, about 3.6e-12, so rounding stays well inside the
    // tolerance.
    EXPECT_NEAR(static_cast<double>(DecodeReal48({0x82, 0x71, 0x3D, 0x0A, 0xD7, 0x03})), 2.06, 1e-11);
}
