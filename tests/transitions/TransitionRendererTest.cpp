/*
 * Tests TransitionRenderer::render over every effect number with hand-built 32-bit frames. Each
 * frame sits in a buffer that has three spare pixels after every row. The spare pixels of the
 * target frame hold a sentinel and those of the source pictures hold a different value, so any
 * write or read outside a frame shows up. Position-coded pictures let a test work out where each
 * output pixel came from, which checks moves and pushes. Other tests cover the end points,
 * monotonic reveal, fades and cuts through black, dissolve shares, progress clamping, refused
 * buffers and QImage input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <QImage>

#include "transitions/EffectTable.h"
#include "transitions/TransitionRenderer.h"

using transitions::EffectCount;
using transitions::Frame;
using transitions::FrameView;
using transitions::TransitionRenderer;

namespace {

// Opaque ARGB black and white. The fill values, and the colours counted, carry the 0xFF alpha.
constexpr uint32_t Black = 0xFF000000u;
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t Sentinel = 0x12345678u;    // after the rows of the frame drawn into
constexpr uint32_t InputPadding = 0x0BADF00Du; // after the rows of the pictures drawn from
// None and Cut are the only effects allowed to jump straight between the pictures without a
// picture in between.
constexpr int None = 130, Cut = 131, CutThroughBlack = 132, FadeThroughBlack = 133;

std::string nameOf(int effectNumber)
{
    // For a number outside the table, the row is negative and the name becomes "?", so traces
    // still work for numbers such as −1 or 134.
    const int row = effects::rowOfEffectNumber(effectNumber);
    return std::to_string(effectNumber) + " " + (row >= 0 ? effects::rows()[static_cast<size_t>(row)].name : "?");
}

// A frame in a buffer with spare pixels after every row. The frame drawn
// into must keep its sentinel there: a renderer writes only inside the frame
// (and reads only inside the pictures, whose spare pixels hold another value).
class TestFrame {
public:
    // The stride of width + 3 gives each row three spare pixels. The whole buffer is filled with
    // the padding value first, and only the visible part is then overwritten with the fill value.
    TestFrame(int width, int height, uint32_t fill = Black, uint32_t padding = InputPadding)
        : width_(width), height_(height), stride_(width + 3),
          pixels_(static_cast<size_t>(stride_) * static_cast<size_t>(height), padding)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                at(x, y) = fill;
    }

    // Every pixel names its picture (`tag`, 1..15) and its own position.
    static TestFrame positions(int width, int height, uint32_t tag)
    {
        TestFrame f(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                f.at(x, y) = Black | tag << 20 | static_cast<uint32_t>(y * width + x);
        return f;
    }

    // Both accessors point at the same buffer; only Frame is writable, for use as a render target.
    Frame frame() { return {pixels_.data(), width_, height_, stride_}; }
    FrameView view() const { return {pixels_.data(), width_, height_, stride_}; }
    // Indexing uses the stride, not the width, so x values from width up to stride − 1 reach the
    // row's padding, which paddingIntact reads.
    uint32_t& at(int x, int y) { return pixels_[static_cast<size_t>(y) * stride_ + x]; }
    uint32_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * stride_ + x]; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Only the visible pixels are compared, so an output with Sentinel padding can still equal an
    // input with InputPadding.
    bool samePicture(const TestFrame& other) const
    {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (at(x, y) != other.at(x, y))
                    return false;
        return true;
    }
    // This expects Sentinel in the padding, so it only means something for frames built with
    // Sentinel padding, such as Scene::out.
    bool paddingIntact() const
    {
        for (int y = 0; y < height_; ++y)
            for (int x = width_; x < stride_; ++x)
                if (at(x, y) != Sentinel)
                    return false;
        return true;
    }
    int count(uint32_t colour) const
    {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                n += at(x, y) == colour;
        return n;
    }

private:
    int width_, height_, stride_;
    std::vector<uint32_t> pixels_;
};

struct Scene {
    TestFrame from, to, out;
    TransitionRenderer renderer;

    // The output starts as Sentinel both inside and in its padding, so any pixel the renderer
    // leaves unwritten stays Sentinel and fails the picture comparisons.
    Scene(TestFrame f, TestFrame t) : from(std::move(f)), to(std::move(t)), out(from.width(), from.height(), Sentinel, Sentinel) {}
    static Scene blackToWhite(int w, int h) { return Scene(TestFrame(w, h, Black), TestFrame(w, h, White)); }
    static Scene positions(int w, int h)
    {
        return Scene(TestFrame::positions(w, h, 1), TestFrame::positions(w, h, 2));
    }

    // This returns a reference to out, which the next draw overwrites. Callers that compare two
    // results either copy the pixels first or use two scenes.
    const TestFrame& draw(int effect, double progress, int blockSize = 8)
    {
        EXPECT_TRUE(renderer.render(effect, from.view(), to.view(), progress, blockSize, out.frame()));
        return out;
    }
};

} // namespace

TEST(TransitionRenderer, ProgressZeroIsTheOldPictureAndOneTheNew)
{
    // A 1x1 frame is the smallest case; 7x3 is not a multiple of the default block size 8.
    for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {64, 48}}) {
        Scene scene = Scene::positions(w, h);
        for (int effect = 0; effect < EffectCount; ++effect) {
            SCOPED_TRACE(nameOf(effect) + " at " + std::to_string(w) + "x" + std::to_string(h));
            EXPECT_TRUE(scene.draw(effect, 0.0).samePicture(scene.from));
            EXPECT_TRUE(scene.draw(effect, 1.0).samePicture(scene.to));
        }
    }
}

// With an all-black old picture and an all-white new one, a pixel that has
// turned to the new picture never turns back.
TEST(TransitionRenderer, NewPixelsStayNewAsProgressRises)
{
    // The sizes are deliberately not multiples of their block sizes 2, 1 and 3, so partly covered
    // edge blocks are checked too.
    for (auto [w, h, block] : {std::tuple{48, 36, 2}, {33, 17, 1}, {50, 30, 3}}) {
        Scene scene = Scene::blackToWhite(w, h);
        for (int effect = 0; effect < EffectCount; ++effect) {
            SCOPED_TRACE(nameOf(effect) + " at " + std::to_string(w) + "x" + std::to_string(h));
            // This holds, for each pixel, whether it was white at the previous step.
            std::vector<bool> shown(static_cast<size_t>(w * h), false);
            int lastCount = 0;
            for (int step = 0; step <= 40; ++step) {
                const TestFrame& out = scene.draw(effect, step / 40.0, block);
                const int count = out.count(White);
                int lost = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const bool isNew = out.at(x, y) == White;
                        // This counts the pixels that were white at the previous step but are not
                        // white now.
                        lost += shown[static_cast<size_t>(y * w + x)] && !isNew;
                        shown[static_cast<size_t>(y * w + x)] = isNew;
                    }
                EXPECT_EQ(lost, 0) << "at step " << step;
                EXPECT_GE(count, lastCount) << "at step " << step;
                lastCount = count;
            }
        }
    }
}

TEST(TransitionRenderer, EveryEffectButNoneAndCutShowsSomethingBetweenThePictures)
{
    Scene scene = Scene::positions(40, 30);
    for (int effect = 0; effect < EffectCount; ++effect) {
        if (effect == None || effect == Cut)
            continue;
        SCOPED_TRACE(nameOf(effect));
        bool mixed = false;
        // The loop stops at the first progress, from 0.1 to 0.9, whose frame equals neither
        // picture.
        for (int step = 1; step < 10 && !mixed; ++step) {
            const TestFrame& out = scene.draw(effect, step / 10.0);
            mixed = !out.samePicture(scene.from) && !out.samePicture(scene.to);
        }
        EXPECT_TRUE(mixed);
    }
}

TEST(TransitionRenderer, EveryEffectDrawsAPictureOfItsOwn)
{
    Scene scene = Scene::positions(40, 30);
    // The key is the pixels of three frames in a row, at progress 0.3, 0.5 and 0.7.
    std::map<std::vector<uint32_t>, int> seen;
    for (int effect = 0; effect < EffectCount; ++effect) {
        std::vector<uint32_t> frames;
        for (double p : {0.3, 0.5, 0.7}) {
            const TestFrame& out = scene.draw(effect, p, 2);
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x)
                    frames.push_back(out.at(x, y));
        }
        // The emplace fails when an earlier effect produced exactly these pixels, and it->second
        // then names that earlier effect.
        const auto [it, added] = seen.emplace(frames, effect);
        EXPECT_TRUE(added) << nameOf(effect) << " draws the same as " << nameOf(it->second);
    }
}

namespace {

struct Offset {
    int x = 0, y = 0;
    bool operator==(const Offset&) const = default;
};

// Where each picture's pixels sit relative to their own place: every pixel of
// one picture must have moved by the same offset.
std::map<uint32_t, Offset> offsetsOfPictures(const TestFrame& out)
{
    std::map<uint32_t, Offset> offsets;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const uint32_t pixel = out.at(x, y);
            const uint32_t tag = (pixel >> 20) & 0xF;
            const int index = static_cast<int>(pixel & 0xFFFFF);
            // For example, index 83 in a 40-wide frame came from (3, 2); if it is found at (5, 2),
            // the offset is (2, 0).
            const Offset offset{x - index % out.width(), y - index / out.width()};
            const auto [it, added] = offsets.emplace(tag, offset);
            // The first pixel of each tag fixes that tag's offset. Every later pixel with the same
            // tag must match it, or the picture was not shifted as a whole.
            EXPECT_TRUE(added || it->second == offset) << "picture " << tag << " is not moved as a whole";
        }
    return offsets;
}

int sign(int v) { return (v > 0) - (v < 0); }

} // namespace

TEST(TransitionRenderer, PushesMoveBothPicturesCoversTheNewAndUncoversTheOld)
{
    // dx and dy are the expected signs of motion between progress 0.25 and 0.5. oldMoves and
    // newMoves say whether that picture moves at all.
    struct Case {
        int effect, dx, dy;
        bool oldMoves, newMoves;
    };
    const std::vector<Case> cases = {
        {80, 0, 1, true, true},    {81, -1, 0, true, true},   {82, 1, 0, true, true},    {83, 0, -1, true, true},
        {84, 0, 1, false, true},   {85, -1, 0, false, true},  {86, 1, 0, false, true},   {87, 0, -1, false, true},
        {88, -1, 1, false, true},  {89, -1, -1, false, true}, {90, 1, 1, false, true},   {91, 1, -1, false, true},
        {96, 0, 1, true, false},   {97, -1, 0, true, false},  {98, 1, 0, true, false},   {99, 0, -1, true, false},
        {100, -1, 1, true, false}, {101, -1, -1, true, false}, {102, 1, 1, true, false}, {103, 1, -1, true, false},
    };
    Scene scene = Scene::positions(40, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.effect));
        const auto early = offsetsOfPictures(scene.draw(c.effect, 0.25));
        const auto late = offsetsOfPictures(scene.draw(c.effect, 0.5));
        // Both tags must be visible at both progress values, or the picture's offset could not be
        // measured.
        ASSERT_EQ(early.size(), 2u);
        ASSERT_EQ(late.size(), 2u);
        for (uint32_t tag : {1u, 2u}) {
            const bool moves = tag == 1 ? c.oldMoves : c.newMoves;
            const Offset step{late.at(tag).x - early.at(tag).x, late.at(tag).y - early.at(tag).y};
            if (moves) {
                EXPECT_EQ(sign(step.x), c.dx) << "picture " << tag;
                EXPECT_EQ(sign(step.y), c.dy) << "picture " << tag;
            } else {
                // A picture that does not move must sit at offset (0, 0) at both progress values.
                EXPECT_EQ(early.at(tag), Offset{}) << "picture " << tag;
                EXPECT_EQ(late.at(tag), Offset{}) << "picture " << tag;
            }
        }
    }
}

TEST(TransitionRenderer, FadeAndCutThroughBlack)
{
    Scene scene(TestFrame(6, 4, 0xFF808080u), TestFrame(6, 4, 0xFF40C020u));
    // At 0.5 every pixel is black. At 0.25 the old picture is scaled by 1 − 2 × 0.25 = 0.5, so
    // 0x80 becomes 0x40. At 0.75 the new one is scaled by 2 × 0.75 − 1 = 0.5, so 0x40C020 becomes
    // 0x206010. The alpha stays 0xFF, and 24 is all 6 × 4 pixels.
    EXPECT_EQ(scene.draw(FadeThroughBlack, 0.5).count(Black), 24);
    EXPECT_EQ(scene.draw(FadeThroughBlack, 0.25).count(0xFF404040u), 24);
    EXPECT_EQ(scene.draw(FadeThroughBlack, 0.75).count(0xFF206010u), 24);
    EXPECT_TRUE(scene.draw(CutThroughBlack, 0.2).samePicture(scene.from));
    EXPECT_EQ(scene.draw(CutThroughBlack, 0.5).count(Black), 24);
    EXPECT_TRUE(scene.draw(CutThroughBlack, 0.8).samePicture(scene.to));
    // Cut switches exactly at 0.5. None already shows the new picture at 0.01.
    EXPECT_TRUE(scene.draw(Cut, 0.49).samePicture(scene.from));
    EXPECT_TRUE(scene.draw(Cut, 0.5).samePicture(scene.to));
    EXPECT_TRUE(scene.draw(None, 0.01).samePicture(scene.to));
}

TEST(TransitionRenderer, FadeKeepsTheAlphaOfPremultipliedPixels)
{
    Scene scene(TestFrame(2, 2, 0x80402010u), TestFrame(2, 2, 0x80402010u));
    // At 0.25 the factor is 0.5: the alpha 0x80 is kept while each colour channel is halved, so
    // 0x40 becomes 0x20, 0x20 becomes 0x10 and 0x10 becomes 0x08.
    EXPECT_EQ(scene.draw(FadeThroughBlack, 0.25).count(0x80201008u), 4);
}

TEST(TransitionRenderer, DissolveShowsTheShareOfBlocksThatTheProgressSays)
{
    Scene scene = Scene::blackToWhite(64, 48);
    // A quarter of 64 × 48 is 768 pixels.
    EXPECT_EQ(scene.draw(9, 0.25, 1).count(White), 64 * 48 / 4);
    const TestFrame& blocks = scene.draw(9, 0.5, 4);
    EXPECT_EQ(blocks.count(White), 64 * 48 / 2);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(blocks.at(x, y), blocks.at(x & ~3, y & ~3)) << "4x4 blocks change as a whole";
    EXPECT_EQ(scene.draw(10, 0.5, 4).count(White), 64 * 48 / 2);
    EXPECT_EQ(scene.draw(11, 0.5, 4).count(White), 64 * 48 / 2);
}

TEST(TransitionRenderer, DissolveIsTheSameForEveryRenderer)
{
    Scene first = Scene::positions(30, 20);
    Scene second = Scene::positions(30, 20);
    // Two separate renderers must draw the same frame, so the pattern cannot depend on anything
    // held by one renderer instance.
    for (int effect : {9, 10, 11, 12, 13})
        EXPECT_TRUE(first.draw(effect, 0.4, 1).samePicture(second.draw(effect, 0.4, 1))) << nameOf(effect);
}

TEST(TransitionRenderer, UnknownEffectNumbersDrawNone)
{
    Scene scene = Scene::positions(9, 5);
    // These numbers are not in the table. At 0.5 they must draw like None, yet at progress 0 they
    // still show the old picture.
    for (int effect : {-1, 134, 1000, std::numeric_limits<int>::min()}) {
        EXPECT_TRUE(scene.draw(effect, 0.5).samePicture(scene.to)) << effect;
        EXPECT_TRUE(scene.draw(effect, 0.0).samePicture(scene.from)) << effect;
    }
}

TEST(TransitionRenderer, ProgressIsClampedToZeroToOne)
{
    Scene scene = Scene::positions(9, 5);
    // NaN is expected to count as progress 0, and infinity as 1.
    EXPECT_TRUE(scene.draw(108, -0.5).samePicture(scene.from));
    EXPECT_TRUE(scene.draw(108, 7.0).samePicture(scene.to));
    EXPECT_TRUE(scene.draw(108, std::nan("")).samePicture(scene.from));
    EXPECT_TRUE(scene.draw(108, std::numeric_limits<double>::infinity()).samePicture(scene.to));
}

TEST(TransitionRenderer, RefusesFramesThatDoNotFit)
{
    TestFrame from(8, 6), to(8, 6), smaller(8, 5, Sentinel, Sentinel), out(8, 6, Sentinel, Sentinel);
    TransitionRenderer renderer;
    // Each call is refused for a different reason: a source of another height, an output of
    // another height, an empty view, a stride of 7 below the width of 8, an output sharing its
    // buffer with a source, and a size that is too large.
    EXPECT_FALSE(renderer.render(108, from.view(), smaller.view(), 0.5, 8, out.frame()));
    EXPECT_FALSE(renderer.render(108, from.view(), to.view(), 0.5, 8, smaller.frame()));
    EXPECT_FALSE(renderer.render(108, FrameView{}, to.view(), 0.5, 8, out.frame()));
    EXPECT_FALSE(renderer.render(108, from.view(), to.view(), 0.5, 8, Frame{out.frame().pixels, 8, 6, 7}));
    EXPECT_FALSE(renderer.render(108, out.view(), to.view(), 0.5, 8, out.frame()));
    // That size would be 16384 × 16384 = 268,435,456 pixels.
    const int huge = 1 << 14; // more pixels than a frame may have; the views are never read
    EXPECT_FALSE(renderer.render(108, FrameView{from.view().pixels, huge, huge, huge},
                                 FrameView{to.view().pixels, huge, huge, huge}, 0.5, 8,
                                 Frame{out.frame().pixels, huge, huge, huge}));
    // 48 is all 8 × 6 visible pixels, which must still hold Sentinel, so none of the refused calls
    // wrote anything.
    EXPECT_EQ(out.count(Sentinel), 48);
}

// Odd sizes and every effect size, under the sanitizers too: nothing is
// written outside the frame (the padding after each row keeps its sentinel).
TEST(TransitionRenderer, OddSizesAndEveryBlockSizeStayInsideTheFrame)
{
    // These shapes include a single pixel, a narrow column and a single row of two.
    for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {3, 7}, {2, 1}}) {
        Scene scene = Scene::positions(w, h);
        for (int effect = 0; effect < EffectCount; ++effect)
            for (int block = 1; block <= 64; ++block)
                for (double p : {0.31, 0.77}) {
                    scene.draw(effect, p, block);
                    ASSERT_TRUE(scene.out.paddingIntact()) << nameOf(effect) << " block " << block << " at " << w << "x" << h;
                }
    }
}

// Each side is one pixel beyond 1920x1080: 1921 = 30 × 64 + 1 and 1081 = 16 × 64 + 57, so 64-pixel
// blocks leave partial blocks at the right and bottom.
TEST(TransitionRenderer, FullSizeOddFramesStayInsideTheFrame)
{
    Scene scene = Scene::positions(1921, 1081);
    for (int effect = 0; effect < EffectCount; ++effect)
        for (auto [p, block] : {std::pair{0.37, 1}, {0.61, 64}}) {
            scene.draw(effect, p, block);
            ASSERT_TRUE(scene.out.paddingIntact()) << nameOf(effect) << " block " << block;
        }
}

TEST(TransitionRenderer, DrawsIntoQImages)
{
    QImage from(10, 10, QImage::Format_RGB32);
    QImage to(10, 10, QImage::Format_RGB32);
    from.fill(Qt::black);
    to.fill(Qt::white);
    // The empty output image must come back sized like the source and in Format_RGB32.
    QImage out;
    transitions::TransitionRenderer renderer;
    ASSERT_TRUE(renderer.render(108, from, to, 0.5, 8, out)); // Wipe down
    EXPECT_EQ(out.size(), from.size());
    EXPECT_EQ(out.format(), QImage::Format_RGB32);
    // At 0.5 the wipe down shows the new white in row 2, in the upper half, while row 7, in the
    // lower half, still shows the old black.
    EXPECT_EQ(out.pixel(3, 2), QColor(Qt::white).rgb());
    EXPECT_EQ(out.pixel(3, 7), QColor(Qt::black).rgb());

    QImage indexed(10, 10, QImage::Format_Indexed8);
    // An Indexed8 source is refused.
    EXPECT_FALSE(renderer.render(108, indexed, to, 0.5, 8, out));
}
