// The row cache: a row shows what it was painted with until it is marked.
#include "display/row_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RowCache, ARowShowsWhatItWasPaintedWithUntilMarked) {
    RowCache rows(4);
    EXPECT_EQ(rows.Size(), 4u);
    for (size_t r = 0; r < 4; ++r)
        EXPECT_FALSE(rows.Shows(r, "", 0, 0)) << "row " << r << " before any painting";

    rows.Record(1, "privet", 2, 4);
    EXPECT_TRUE(rows.Shows(1, "privet", 2, 4));
    // Another text, a longer or shorter one, or other selected columns: the row must be drawn.
    EXPECT_FALSE(rows.Shows(1, "privEt", 2, 4));
    EXPECT_FALSE(rows.Shows(1, "privet!", 2, 4));
    EXPECT_FALSE(rows.Shows(1, "prive", 2, 4));
    EXPECT_FALSE(rows.Shows(1, "privet", 1, 4));
    EXPECT_FALSE(rows.Shows(1, "privet", 2, 5));
    EXPECT_FALSE(rows.Shows(0, "privet", 2, 4));
    // A second painting replaces the first, also with a shorter text.
    rows.Record(1, "pri", 0, 0);
    EXPECT_TRUE(rows.Shows(1, "pri", 0, 0));
    EXPECT_FALSE(rows.Shows(1, "privet", 2, 4));
}

TEST(RowCache, MarkingFromARow) {
    struct Case {
        int nFirstRow;
        bool shown[4];
    };
    const Case cases[] = {
        {0, {false, false, false, false}}, {2, {true, true, false, false}},
        {3, {true, true, true, false}},    {4, {true, true, true, true}},
        {50, {true, true, true, true}},    {-3, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        RowCache rows(4);
        for (size_t r = 0; r < 4; ++r)
            rows.Record(r, std::to_string(r), 0, 0);
        rows.MarkFrom(c.nFirstRow);
        for (size_t r = 0; r < 4; ++r)
            EXPECT_EQ(rows.Shows(r, std::to_string(r), 0, 0), c.shown[r])
                << "marked from " << c.nFirstRow << ", row " << r;
    }
}

TEST(RowCache, CoveringMoreRowsKeepsThePaintedOnes) {
    RowCache rows(2);
    rows.Record(0, "a", 0, 0);
    rows.Record(1, "b", 0, 1);
    rows.Cover(1);  // never shrinks
    EXPECT_EQ(rows.Size(), 2u);
    rows.Cover(5);
    EXPECT_EQ(rows.Size(), 5u);
    EXPECT_TRUE(rows.Shows(0, "a", 0, 0));
    EXPECT_TRUE(rows.Shows(1, "b", 0, 1));
    EXPECT_FALSE(rows.Shows(4, "", 0, 0));
    // A row beyond the cache shows nothing, and painting it records nothing.
    rows.Record(7, "c", 0, 0);
    EXPECT_FALSE(rows.Shows(7, "c", 0, 0));
    EXPECT_EQ(rows.Size(), 5u);
}

}  // namespace
