/*
 * Checks the text TTimeView::TimeText gives for an hour, minute and second: a twelve-hour time
 * ending in am or pm, with a leading space before a one-digit hour.
 */
#include <gtest/gtest.h>
#include "app/time_view.h"

TEST(TimeText, IsTheOrdinaryTwelveHourClockInTenCharacters) {
    struct Case {
        int h, m, s;
        const char* text;
    };
    const Case cases[] = {
        {0, 30, 0, "12:30:00am"},   {12, 30, 0, "12:30:00pm"}, {13, 5, 9, " 1:05:09pm"}, {9, 7, 3, " 9:07:03am"},
        {11, 59, 59, "11:59:59am"}, {23, 0, 0, "11:00:00pm"},  {0, 0, 0, "12:00:00am"},  {10, 10, 10, "10:10:10am"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TTimeView::TimeText(c.h, c.m, c.s), c.text);
        EXPECT_EQ(TTimeView::TimeText(c.h, c.m, c.s).size(), 10u);
    }
}
