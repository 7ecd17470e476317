/*
 * Checks the effect table and the rules for picking random effects: how many rows and defaults it
 * has, how rows map to effect numbers, how the sequence index wraps, how pick lists store rows,
 * and the count text.
 */
#include <gtest/gtest.h>

#include <set>

#include "transitions/EffectTable.h"

TEST(EffectTable, Has134RowsWithDistinctEffectNumbersAnd43Defaults)
{
    std::set<int> numbers;
    for (const effects::EffectRow& row : effects::rows())
        numbers.insert(row.effectNumber);
    // 134 distinct numbers with 0 lowest and 133 highest means that every effect number from 0 to
    // 133 appears.
    EXPECT_EQ(numbers.size(), 134u);
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), 133);
    EXPECT_EQ(effects::defaultSelection().count(), 43u);
    EXPECT_STREQ(effects::rows()[effects::NoneRow].name, "None");
    // Row order differs from effect-number order: row 30 holds effect 133, and effect 70 sits at
    // row 125.
    EXPECT_EQ(effects::effectNumberOfRow(30), 133);
    EXPECT_STREQ(effects::rows()[30].name, "Fade through black");
    EXPECT_STREQ(effects::rows()[73].name, "Skip verticalical");
    EXPECT_EQ(effects::rowOfEffectNumber(70), 125); // "Zoom in"
}

TEST(EffectTable, SequenceRuleWrapsAndTakesOutOfRangeAsMinusOne)
{
    // After index 133 the sequence wraps to 0, and any index outside 0 to 133 is treated as -1,
    // whose successor is 0.
    EXPECT_EQ(effects::nextSelectionIndex(-1), 0);
    EXPECT_EQ(effects::nextSelectionIndex(36), 37);
    EXPECT_EQ(effects::nextSelectionIndex(133), 0);
    EXPECT_EQ(effects::nextSelectionIndex(134), 0);
    EXPECT_EQ(effects::nextSelectionIndex(-5), 0);
}

TEST(EffectTable, PickListHoldsRowMinusOneAndAnEmptyListPicksNone)
{
    effects::Selection s;
    s.set(0).set(30);
    // With rows 0 and 30 selected, the list holds each row less one, {-1, 29}, so
    // nextSelectionIndex of a picked entry gives back the row: -1 becomes 0 and 29 becomes 30.
    EXPECT_EQ(effects::pickList(s), (std::vector<int>{-1, 29}));
    const auto first = [](int) { return 0; };
    const auto last = [](int n) { return n - 1; };
    EXPECT_EQ(effects::nextSelectionIndex(effects::pickSelectionIndex(effects::pickList(s), first)), 0);
    EXPECT_EQ(effects::nextSelectionIndex(effects::pickSelectionIndex(effects::pickList(s), last)), 30);
    EXPECT_EQ(effects::nextSelectionIndex(effects::pickSelectionIndex({}, first)), effects::NoneRow);
}

TEST(EffectTable, CountText)
{
    effects::Selection s;
    EXPECT_EQ(effects::countText(s), "0 random effects selected");
    s.set(5);
    // The text keeps the plural form even for a single effect.
    EXPECT_EQ(effects::countText(s), "1 random effects selected");
    EXPECT_EQ(effects::countText(effects::defaultSelection()), "43 random effects selected");
}
