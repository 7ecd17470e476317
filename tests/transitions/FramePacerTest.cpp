#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "transitions/FramePacer.h"

using transitions::FramePacer;

namespace {

struct RateCase {
    int64_t durationMs;
    double refreshRate;
    int frames;
};

class FramesOfATransition : public ::testing::TestWithParam<RateCase> {};

// Frames a second of a transition: the screen's rate, never more, and within 2 % of it.
TEST_P(FramesOfATransition, FollowTheRefreshRateAndNeverExceedIt)
{
    const RateCase c = GetParam();
    const FramePacer pacer(c.durationMs, c.refreshRate);
    EXPECT_EQ(pacer.frameCount(), c.frames);
    const double rate = std::isfinite(c.refreshRate) && c.refreshRate > 0 ? c.refreshRate : 60.0;
    const double perSecond = pacer.frameCount() * 1000.0 / c.durationMs;
    if (pacer.frameCount() > 1) { // a single frame is only the end, whenever it falls
        EXPECT_LE(perSecond, std::min(rate, 1000.0) + 1e-9);
    }
    if (c.durationMs >= 1000) {
        EXPECT_GE(perSecond, 0.98 * rate);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, FramesOfATransition,
                         ::testing::Values(RateCase{2000, 60, 120}, RateCase{1500, 60, 90}, RateCase{800, 60, 48},
                                           RateCase{2000, 59.94, 119}, RateCase{2000, 144, 288},
                                           RateCase{1500, 75, 112}, RateCase{1500, 30, 45}, RateCase{100, 60, 6},
                                           RateCase{10, 60, 1},     // shorter than a refresh: only the end
                                           RateCase{1500, 0, 90},   // the screen does not say: 60
                                           RateCase{1500, -5, 90},
                                           RateCase{1500, std::numeric_limits<double>::quiet_NaN(), 90},
                                           RateCase{20, 5000, 20})); // at most one frame a millisecond

// A player that draws each frame when it falls due and asks again at the next one.
struct Drawn {
    int64_t at;
    int frame;
};

std::vector<Drawn> play(const FramePacer& pacer, int64_t stallAt = -1, int64_t stallMs = 0)
{
    std::vector<Drawn> drawn;
    int shown = 0;
    int64_t now = 0;
    while (shown < pacer.frameCount()) {
        now = std::max(now, pacer.dueTimeOf(shown + 1));
        const int due = pacer.frameDueAt(now);
        if (due > shown) {
            shown = due;
            drawn.push_back({now, shown});
            if (stallAt >= 0 && now >= stallAt && stallMs > 0) {
                now += stallMs; // this frame took long to reach the screen
                stallMs = 0;
            }
        }
    }
    return drawn;
}

TEST(FramePacer, FramesAreEvenlySpacedAndTheLastIsTheNewPictureAtTheEnd)
{
    const FramePacer pacer(1500, 60);
    const std::vector<Drawn> drawn = play(pacer);
    ASSERT_EQ(drawn.size(), 90u);
    EXPECT_EQ(pacer.frameDueAt(0), 0);
    EXPECT_DOUBLE_EQ(pacer.progressOf(0), 0.0);
    for (size_t i = 1; i < drawn.size(); ++i) {
        const int64_t gap = drawn[i].at - drawn[i - 1].at;
        EXPECT_TRUE(gap == 16 || gap == 17) << "gap " << gap << " before frame " << drawn[i].frame;
        EXPECT_EQ(drawn[i].frame, drawn[i - 1].frame + 1);
    }
    EXPECT_EQ(drawn.back().at, 1500);
    EXPECT_EQ(drawn.back().frame, pacer.frameCount());
    EXPECT_DOUBLE_EQ(pacer.progressOf(drawn.back().frame), 1.0);
}

TEST(FramePacer, AStalledFrameSkipsAheadAndTheEffectStillEndsOnTime)
{
    const FramePacer pacer(2000, 60);
    const std::vector<Drawn> drawn = play(pacer, 500, 300);
    ASSERT_FALSE(drawn.empty());
    // The frame after the stall shows the effect where the clock stands.
    const auto after = std::find_if(drawn.begin(), drawn.end(), [](const Drawn& d) { return d.at >= 800; });
    ASSERT_NE(after, drawn.end());
    EXPECT_NEAR(pacer.progressOf(after->frame), after->at / 2000.0, 1.0 / 120);
    EXPECT_EQ(drawn.back().at, 2000);
    EXPECT_DOUBLE_EQ(pacer.progressOf(drawn.back().frame), 1.0);
    EXPECT_LT(drawn.size(), 120u - 15u); // the frames the stall covered were skipped, not played late
}

TEST(FramePacer, ALateWakeDrawsOnlyTheLatestFrameDue)
{
    const FramePacer pacer(1000, 50); // a frame every 20 ms
    EXPECT_EQ(pacer.frameDueAt(19), 0);
    EXPECT_EQ(pacer.frameDueAt(20), 1);
    EXPECT_EQ(pacer.frameDueAt(95), 4);
    EXPECT_EQ(pacer.dueTimeOf(5), 100);
    EXPECT_EQ(pacer.frameDueAt(999), 49);
    EXPECT_EQ(pacer.frameDueAt(1000), 50);
    EXPECT_EQ(pacer.frameDueAt(5000), 50);
}

TEST(FramePacer, AZeroDurationIsTheNewPictureAtOnce)
{
    const FramePacer pacer(0, 60);
    EXPECT_EQ(pacer.frameCount(), 1);
    EXPECT_EQ(pacer.frameDueAt(0), 1);
    EXPECT_DOUBLE_EQ(pacer.progressOf(1), 1.0);
}

} // namespace
