// The screen keeps track of the rows a change touched, so that the terminal
// driver compares only those.
#include <gtest/gtest.h>
#include "toolkit/screen.h"

namespace {
std::vector<int> DirtyRows(const TScreen& s) {
    std::vector<int> rows;
    for (int y = 0; y < s.Height(); ++y)
        if (s.RowDirty(y)) rows.push_back(y);
    return rows;
}
}

TEST(Screen, OnlyTheRowsOfChangedCellsAreDirty) {
    TScreen s;
    s.Resize(10, 4);
    EXPECT_EQ(DirtyRows(s), (std::vector<int>{0, 1, 2, 3})) << "a new size shows every row anew";
    s.ClearDirty();
    EXPECT_FALSE(s.Dirty());
    EXPECT_TRUE(DirtyRows(s).empty());
    s.Set(3, 2, TScreenCell{U'a', 0x1E});
    s.Set(9, 2, TScreenCell{U'b', 0x1E});
    s.Set(0, 0, TScreenCell{});  // what the cell held already
    EXPECT_TRUE(s.Dirty());
    EXPECT_EQ(DirtyRows(s), std::vector<int>{2});
    s.ClearDirty();
    s.Set(3, 2, TScreenCell{U'a', 0x1E});
    EXPECT_FALSE(s.Dirty());
    s.Set(3, 2, TScreenCell{U'a', 0x1F});  // the colour alone
    EXPECT_EQ(DirtyRows(s), std::vector<int>{2});
}

TEST(Screen, ACursorChangeDirtiesNoRow) {
    TScreen s;
    s.Resize(10, 4);
    s.ClearDirty();
    s.MarkDirty();
    EXPECT_TRUE(s.Dirty());
    EXPECT_TRUE(DirtyRows(s).empty());
}
