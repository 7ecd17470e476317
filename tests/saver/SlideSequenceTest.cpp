/*
 * Tests SlideSequence, which chooses the index of the next slide for one or more seats (screens)
 * of a show. A seat is added with addSeat; next advances that seat and peek tells what its next
 * call will return. The fourth constructor argument deals the order out across seats; without it,
 * every seat shows the same slide. forProject maps a Project's SlideOrder, Show.order and
 * Show.monitors onto these settings. Most cases use the real uniformRandom and check properties
 * that hold for any draws.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "project/Project.h"
#include "saver/players/SlideSequence.h"

namespace {

using slideshow::SlideSequence;
using Rule = SlideSequence::Rule;

// The first `n` slides one seat of a show takes.
std::vector<int> take(SlideSequence& sequence, int seat, int n)
{
    // Only this seat calls next, so with a single seat this is the show's own order.
    std::vector<int> slides;
    for (int i = 0; i < n; ++i)
        slides.push_back(sequence.next(seat));
    return slides;
}

std::vector<int> shuffled(int count, int n)
{
    // Each call builds a new sequence with real random draws, so two calls are independent
    // shuffles.
    SlideSequence sequence(Rule::Shuffle, count, slideshow::uniformRandom);
    return take(sequence, sequence.addSeat(), n);
}

TEST(SlideSequence, InOrderTheSecondSlideComesFirstThenListOrder)
{
    SlideSequence sequence(Rule::InOrder, 3, slideshow::uniformRandom);
    // With 3 slides the order starts at index 1 and then wraps: 1, 2, 0, 1, 2.
    EXPECT_EQ(take(sequence, sequence.addSeat(), 5), std::vector<int>({1, 2, 0, 1, 2}));
}

TEST(SlideSequence, RandomNeverRepeatsTheSlideBefore)
{
    SlideSequence sequence(Rule::Random, 3, slideshow::uniformRandom);
    // 300 draws from 3 slides give many chances to repeat a slide, so the check below has real
    // force.
    const std::vector<int> slides = take(sequence, sequence.addSeat(), 300);
    EXPECT_NE(slides.front(), 0) << "the show starts at the first slide";
    for (size_t i = 1; i < slides.size(); ++i)
        EXPECT_NE(slides[i], slides[i - 1]);
}

// Ten slides shuffled: every round of ten shows each slide once, before any shows again.
TEST(SlideSequence, ShuffleShowsEverySlideOnceARound)
{
    const std::vector<int> slides = shuffled(10, 10 * 50);
    for (size_t round = 0; round < 50; ++round) {
        // Each window of ten, starting at a multiple of ten, must hold ten different indices from
        // 0 to 9.
        const std::set<int> shown(slides.begin() + long(round * 10), slides.begin() + long(round * 10 + 10));
        EXPECT_EQ(shown.size(), 10u) << "round " << round;
        EXPECT_EQ(*shown.begin(), 0);
        EXPECT_EQ(*shown.rbegin(), 9);
    }
}

TEST(SlideSequence, TwoShufflesShowDifferentOrders)
{
    EXPECT_NE(shuffled(10, 30), shuffled(10, 30));
}

// With three slides a fresh order would start with the slide just shown one round in three.
TEST(SlideSequence, ARoundNeverStartsWithTheSlideThatEndedTheRoundBefore)
{
    // Only the seams between rounds are checked here: the first slide of each round against the
    // last slide of the round before.
    for (const int count : {2, 3, 10}) {
        const std::vector<int> slides = shuffled(count, count * 300);
        for (size_t start = size_t(count); start < slides.size(); start += size_t(count))
            ASSERT_NE(slides[start], slides[start - 1]) << count << " slides, round starting at " << start;
    }
    // With two slides, each round holds both, and the seam rule forbids a repeat, so the slides
    // must alternate.
    const std::vector<int> two = shuffled(2, 20);
    for (size_t i = 1; i < two.size(); ++i)
        EXPECT_NE(two[i], two[i - 1]) << "two slides alternate";
}

TEST(SlideSequence, OneSlideIsAlwaysThatSlide)
{
    for (const Rule rule : {Rule::InOrder, Rule::Random, Rule::Shuffle}) {
        SlideSequence sequence(rule, 1, slideshow::uniformRandom);
        // Whatever the rule, a single slide gives index 0 on every call.
        EXPECT_EQ(take(sequence, sequence.addSeat(), 3), std::vector<int>({0, 0, 0}));
    }
}

// Screens that share the order: the next slide each, or the same slide on each. A seat's look
// ahead is the slide it takes next, whatever the other seats take meanwhile.
TEST(SlideSequence, ScreensDealTheOrderOutOrShowTheSameSlide)
{
    // Dealt out, the in-order sequence 1, 2, 3, 4, 0, 1, ... goes in turn to the left and right
    // seats.
    SlideSequence different(Rule::InOrder, 5, slideshow::uniformRandom, true);
    const int left = different.addSeat(), right = different.addSeat();
    std::vector<int> leftSlides, rightSlides;
    for (int change = 0; change < 5; ++change) {
        const int leftAhead = different.peek(left);
        leftSlides.push_back(different.next(left));
        EXPECT_EQ(leftSlides.back(), leftAhead);
        const int rightAhead = different.peek(right);
        rightSlides.push_back(different.next(right));
        EXPECT_EQ(rightSlides.back(), rightAhead);
    }
    // Worked trace: the left seat takes the 1st, 3rd, 5th, ... items (1, 3, 0, 2, 4) and the right
    // seat takes the 2nd, 4th, ... items (2, 4, 1, 3, 0).
    EXPECT_EQ(leftSlides, std::vector<int>({1, 3, 0, 2, 4}));
    EXPECT_EQ(rightSlides, std::vector<int>({2, 4, 1, 3, 0}));

    // Without the fourth argument, the second seat's next returns the slide the first seat just
    // got, even with the Random rule.
    SlideSequence same(Rule::Random, 5, slideshow::uniformRandom);
    const int first = same.addSeat(), second = same.addSeat();
    for (int change = 0; change < 20; ++change) {
        const int shown = same.next(first);
        EXPECT_EQ(same.next(second), shown);
    }
}

// Two screens dealing out a shuffle never show the same slide at once, and between them show
// every slide of a round.
TEST(SlideSequence, ShuffledOnTwoScreensTheyShowDifferentSlides)
{
    // Two seats each take five slides per group of five changes, which is one round of ten.
    SlideSequence sequence(Rule::Shuffle, 10, slideshow::uniformRandom, true);
    const int left = sequence.addSeat(), right = sequence.addSeat();
    std::set<int> round;
    for (int change = 0; change < 100; ++change) {
        const int l = sequence.next(left);
        const int r = sequence.next(right);
        EXPECT_NE(l, r) << "change " << change;
        round.insert({l, r});
        // Changes 0 to 4, 5 to 9 and so on form a round; each must cover all ten slides before the
        // set is cleared.
        if (change % 5 == 4) {
            EXPECT_EQ(round.size(), 10u);
            round.clear();
        }
    }
}

TEST(SlideSequence, TheProjectChoosesTheRuleAndTheScreensSharing)
{
    struct Case {
        int slideOrder;
        ShowOrder order;
        Rule rule;
    };
    // Under List, SlideOrder 0 gives InOrder and 1 gives Random; Shuffle takes precedence over
    // SlideOrder.
    for (const Case& c : {Case{0, ShowOrder::List, Rule::InOrder}, Case{1, ShowOrder::List, Rule::Random},
                          Case{0, ShowOrder::Shuffle, Rule::Shuffle}, Case{1, ShowOrder::Shuffle, Rule::Shuffle}}) {
        Project p;
        p.SlideOrder = c.slideOrder;
        p.Show.order = c.order;
        EXPECT_EQ(SlideSequence::forProject(p, slideshow::uniformRandom).rule(), c.rule);
    }
    Project p;
    p.Slides = {"a", "b", "c"};
    // Different monitors make forProject deal the order out, so the first two seats get slides 1
    // and 2.
    p.Show.monitors = MonitorSlides::Different;
    SlideSequence sequence = SlideSequence::forProject(p, slideshow::uniformRandom);
    const int left = sequence.addSeat(), right = sequence.addSeat();
    EXPECT_EQ(sequence.next(left), 1);
    EXPECT_EQ(sequence.next(right), 2);
}

} // namespace
