/*
 * Checks that RealToText writes a short decimal text and that TextToReal turns it back into
 * exactly the same long double.
 */
#include "host/number_text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(NumberTextTest, RealToTextIsShortAndReadsBackToTheLastBit) {
    EXPECT_EQ(RealToText(500), "500");
    EXPECT_EQ(RealToText(12.5L), "12.5");
    EXPECT_EQ(RealToText(-0.25L), "-0.25");
    EXPECT_EQ(RealToText(1e-5L), "1e-05");
    const long double values[] = {1.0L / 3,
                                  -2.0L / 7,
                                  3.14159265358979323846264338327950288L,
                                  std::nextafter(1.0L, 2.0L),
                                  std::numeric_limits<long double>::max(),
                                  -std::numeric_limits<long double>::min(),
                                  512345.125L,
                                  0};
    for (long double v : values) {
        // No value in the list is -1, so a conversion that reports success without storing a
        // result is caught by the exact comparison below.
        long double back = -1;
        ASSERT_TRUE(TextToReal(RealToText(v), back)) << RealToText(v);
        EXPECT_EQ(back, v) << RealToText(v);
    }
}
