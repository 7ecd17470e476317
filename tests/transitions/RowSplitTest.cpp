// A frame whose rows are shared among threads holds exactly the pixels that
// one thread draws: every effect at a small size, and a few effects at 4K.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "transitions/EffectTable.h"
#include "transitions/RowBands.h"
#include "transitions/TransitionRenderer.h"

using transitions::EffectCount;
using transitions::Frame;
using transitions::FrameView;
using transitions::RowBands;
using transitions::TransitionRenderer;

namespace {

constexpr uint32_t Padding = 0x5A5A5A5Au; // after every row: must be left alone

// A picture with spare pixels after each row; every pixel differs from its
// neighbours, so a pixel taken from the wrong place shows.
struct Picture {
    int width, height, stride;
    std::vector<uint32_t> pixels;

    Picture(int w, int h, uint32_t seed) : width(w), height(h), stride(w + 5), pixels(size_t(w + 5) * h, Padding)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t v = static_cast<uint32_t>(y * 40503 + x) * 2654435761u ^ seed;
                pixels[size_t(y) * stride + x] = 0xFF000000u | ((v ^ v >> 13) & 0x00FFFFFFu);
            }
    }
    FrameView view() const { return {pixels.data(), width, height, stride}; }
    Frame frame() { return {pixels.data(), width, height, stride}; }
};

std::string nameOf(int effectNumber)
{
    return std::to_string(effectNumber) + " "
        + effects::rows()[static_cast<size_t>(effects::rowOfEffectNumber(effectNumber))].name;
}

// Draws `effects` at `progresses` on one thread and on `threads`, and names
// the first frame that differs.
void expectSameOnThreads(int width, int height, int threads, int blockSize, const std::vector<int>& effects,
                         const std::vector<double>& progresses)
{
    const Picture from(width, height, 0x1234567u), to(width, height, 0x89ABCDEu);
    Picture alone(width, height, 0), shared(width, height, 0);
    TransitionRenderer one;
    TransitionRenderer split;
    split.setRowThreads(threads, 1); // every frame split, however small
    ASSERT_EQ(split.rowThreads(), threads);
    for (int effect : effects)
        for (double progress : progresses) {
            ASSERT_TRUE(one.render(effect, from.view(), to.view(), progress, blockSize, alone.frame()));
            ASSERT_TRUE(split.render(effect, from.view(), to.view(), progress, blockSize, shared.frame()));
            ASSERT_TRUE(alone.pixels == shared.pixels)
                << nameOf(effect) << " at " << progress << ", " << width << " x " << height << " on " << threads
                << " threads, block size " << blockSize;
        }
}

std::vector<int> allEffects()
{
    std::vector<int> all;
    for (int n = 0; n < EffectCount; ++n)
        all.push_back(n);
    return all;
}

struct SplitCase {
    int width, height, threads, blockSize;
};

class EveryEffectOnThreads : public ::testing::TestWithParam<SplitCase> {};

TEST_P(EveryEffectOnThreads, DrawsThePixelsOfOneThread)
{
    const SplitCase c = GetParam();
    expectSameOnThreads(c.width, c.height, c.threads, c.blockSize, allEffects(), {0.07, 0.38, 0.61, 0.93});
}

INSTANTIATE_TEST_SUITE_P(Sizes, EveryEffectOnThreads,
                         ::testing::Values(SplitCase{397, 251, 2, 8},  // odd sizes, cells cut at the edges
                                           SplitCase{320, 203, 3, 5},  // bands that cut through cells
                                           SplitCase{64, 37, 4, 1},    // single-pixel dissolve
                                           SplitCase{9, 3, 4, 8}));    // fewer rows than threads

TEST(RowSplit, FourKFramesOfEachFamilyMatchOneThread)
{
    // One effect of every drawing family, and the slowest on one core.
    const std::vector<int> effects = {9, 14, 17, 8, 4, 29, 34, 41, 53, 70, 75, 81, 88, 106, 112, 128, 133};
    expectSameOnThreads(3840, 2160, 2, transitions::DefaultBlockSize, effects, {0.41});
}

TEST(RowSplit, FramesBelowTheSplitSizeAreDrawnOnTheCallersThread)
{
    // A 1080p frame is not split by default; a 4K one is.
    EXPECT_LT(1920LL * 1080, transitions::SplitFramePixels);
    EXPECT_GE(3840LL * 2160, transitions::SplitFramePixels);
    TransitionRenderer renderer;
    EXPECT_EQ(renderer.rowThreads(), 1);
    renderer.setRowThreads(0);
    EXPECT_EQ(renderer.rowThreads(), 1);
}

TEST(RowBands, EveryRowIsDrawnOnceWhateverTheCount)
{
    for (int threads : {1, 2, 3, 8})
        for (int rows : {0, 1, 2, 7, 1080, 2160}) {
            RowBands bands(threads);
            std::vector<int> drawn(static_cast<size_t>(rows), 0);
            for (int frame = 0; frame < 3; ++frame)
                bands.draw(rows, [&](int first, int end) {
                    for (int y = first; y < end; ++y)
                        ++drawn[static_cast<size_t>(y)];
                });
            for (int y = 0; y < rows; ++y)
                ASSERT_EQ(drawn[static_cast<size_t>(y)], 3) << "row " << y << " of " << rows << ", " << threads << " threads";
        }
}

} // namespace
