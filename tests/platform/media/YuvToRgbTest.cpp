/*
 * Checks media::yuv420ToRgb32 against floating-point BT.601, BT.709 and BT.2020 formulas. Planes
 * holds a padded 4:2:0 picture whose accessors map each pixel to its shared chroma sample.
 * randomPlanes fills one with repeatable bytes, reference computes the expected pixel and
 * worstDifference gives the largest channel error. The tests compare every pixel over several
 * sizes, matrices and ranges, check known colours, and require NV12 and NV21 chroma to give
 * exactly the planar image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/media/YuvToRgb.h"

namespace {

using media::YuvMatrix;

// A 4:2:0 picture held as three planes, with padding after every row.
struct Planes {
    QSize size;
    int yStride, cStride;
    std::vector<uchar> y, u, v;

    // Chroma width rounds up and each row gets padding: width 37 gives a luma stride of 42 and a
    // chroma stride of 19 + 3 = 22.
    explicit Planes(QSize s) : size(s), yStride(s.width() + 5), cStride((s.width() + 1) / 2 + 3)
    {
        y.assign(size_t(yStride * s.height()), 0);
        // 128 is neutral chroma: reference subtracts it, leaving no colour.
        u.assign(size_t(cStride * ((s.height() + 1) / 2)), 128);
        v = u;
    }
    uchar& Y(int x, int row) { return y[size_t(row * yStride + x)]; }
    // Halving the coordinates picks the sample shared by a 2 x 2 block: pixel (5, 3) reads chroma
    // (2, 1).
    uchar& U(int x, int row) { return u[size_t(row / 2 * cStride + x / 2)]; }
    uchar& V(int x, int row) { return v[size_t(row / 2 * cStride + x / 2)]; }

    media::Yuv420Picture planar(YuvMatrix matrix, bool fullRange) const
    {
        // Separate planes step one byte per chroma sample, and U and V share a stride.
        return {size, y.data(), yStride, u.data(), v.data(), cStride, 1, matrix, fullRange};
    }
};

// The same chroma interleaved, U first (NV12) or V first (NV21).
std::vector<uchar> interleaved(const Planes& p, bool uFirst)
{
    const int chromaWidth = (p.size.width() + 1) / 2;
    // Two bytes per pair plus 4 padding; the interleaved test sets the same stride on the picture.
    const int stride = chromaWidth * 2 + 4;
    std::vector<uchar> out(size_t(stride * ((p.size.height() + 1) / 2)), 0);
    for (int row = 0; row < (p.size.height() + 1) / 2; ++row)
        for (int x = 0; x < chromaWidth; ++x) {
            out[size_t(row * stride + 2 * x)] = (uFirst ? p.u : p.v)[size_t(row * p.cStride + x)];
            out[size_t(row * stride + 2 * x + 1)] = (uFirst ? p.v : p.u)[size_t(row * p.cStride + x)];
        }
    return out;
}

// The textbook formulas in floating point.
QRgb reference(int y, int u, int v, YuvMatrix matrix, bool fullRange)
{
    // Red and blue luma weights for each matrix; green takes the remainder.
    const double kr = matrix == YuvMatrix::Bt601 ? 0.299 : matrix == YuvMatrix::Bt709 ? 0.2126 : 0.2627;
    const double kb = matrix == YuvMatrix::Bt601 ? 0.114 : matrix == YuvMatrix::Bt709 ? 0.0722 : 0.0593;
    const double kg = 1 - kr - kb;
    // Limited range stretches 16 to 235 onto 0 to 255, so 235 gives (235 − 16) × 255 / 219 = 255;
    // chroma scales by 255 / 224.
    const double luma = fullRange ? y : (y - 16) * 255.0 / 219.0;
    const double cb = (u - 128) * (fullRange ? 1.0 : 255.0 / 224.0);
    const double cr = (v - 128) * (fullRange ? 1.0 : 255.0 / 224.0);
    const auto byte = [](double value) { return int(std::clamp(std::lround(value), 0L, 255L)); };
    // Red and blue come straight from Cr and Cb; green solves the luma equation for the remaining
    // weight. Each channel is rounded and clamped to a byte.
    return qRgb(byte(luma + 2 * (1 - kr) * cr), byte(luma - 2 * (1 - kb) * kb / kg * cb - 2 * (1 - kr) * kr / kg * cr),
                byte(luma + 2 * (1 - kb) * cb));
}

int worstDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

Planes randomPlanes(QSize size)
{
    Planes p(size);
    // A fixed seed gives the same bytes on every run; the cast keeps bits 23 to 30 of the state.
    quint32 state = 99;
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        return uchar(state >> 23);
    };
    for (auto* plane : {&p.y, &p.u, &p.v})
        for (uchar& byte : *plane)
            byte = next();
    return p;
}

} // namespace

// Every pixel, in the 16-pixel steps and in the rest of each row, matches
// the formulas within one step of rounding, for every matrix and range.
TEST(YuvToRgbTest, MatchesTheFormulasEverywhere)
{
    // 64 is four whole 16-pixel steps, 37 two steps and five pixels, 17 one step and one pixel,
    // and 1 x 1 is nothing but a remainder; odd sizes also leave half-covered chroma blocks.
    for (const QSize size : {QSize(64, 4), QSize(37, 9), QSize(1, 1), QSize(17, 2)}) {
        Planes p = randomPlanes(size);
        for (const YuvMatrix matrix : {YuvMatrix::Bt601, YuvMatrix::Bt709, YuvMatrix::Bt2020})
            for (const bool fullRange : {false, true}) {
                SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " matrix "
                                                << int(matrix) << (fullRange ? " full" : " limited"));
                QImage out;
                media::yuv420ToRgb32(p.planar(matrix, fullRange), out);
                ASSERT_EQ(out.size(), size);
                ASSERT_EQ(out.format(), QImage::Format_RGB32);
                int worst = 0;
                for (int row = 0; row < size.height(); ++row)
                    for (int x = 0; x < size.width(); ++x) {
                        const QRgb expected = reference(p.Y(x, row), p.U(x, row), p.V(x, row), matrix, fullRange);
                        worst = std::max(worst, worstDifference(out.pixel(x, row), expected));
                        // Every pixel must be opaque.
                        EXPECT_EQ(qAlpha(out.pixel(x, row)), 255);
                    }
                // One step of rounding is the most any channel may differ across the image.
                EXPECT_LE(worst, 1);
            }
    }
}

TEST(YuvToRgbTest, KnownColours)
{
    const struct {
        int y, u, v;
        bool fullRange;
        QRgb expected;
    } cases[] = {
        {16, 128, 128, false, qRgb(0, 0, 0)},    {235, 128, 128, false, qRgb(255, 255, 255)},
        {0, 128, 128, true, qRgb(0, 0, 0)},      {255, 128, 128, true, qRgb(255, 255, 255)},
        {81, 90, 240, false, qRgb(255, 0, 0)},   {41, 240, 110, false, qRgb(0, 0, 255)},
        {145, 54, 34, false, qRgb(0, 255, 0)},
    };
    for (const auto& c : cases) {
        Planes p(QSize(20, 2));
        std::fill(p.y.begin(), p.y.end(), uchar(c.y));
        std::fill(p.u.begin(), p.u.end(), uchar(c.u));
        std::fill(p.v.begin(), p.v.end(), uchar(c.v));
        QImage out;
        media::yuv420ToRgb32(p.planar(YuvMatrix::Bt601, c.fullRange), out);
        // The first pixel and the last one of a 20-wide row, past one whole step.
        for (const QPoint at : {QPoint(0, 0), QPoint(19, 1)})
            EXPECT_LE(worstDifference(out.pixel(at), c.expected), 2) << c.y << " " << c.u << " " << c.v;
    }
}

// NV12, NV21 and planar chroma of the same picture give the same image.
TEST(YuvToRgbTest, InterleavedChromaGivesThePlanarResult)
{
    const Planes p = randomPlanes(QSize(53, 7));
    QImage planar;
    media::yuv420ToRgb32(p.planar(YuvMatrix::Bt709, false), planar);
    for (const bool uFirst : {true, false}) {
        const std::vector<uchar> chroma = interleaved(p, uFirst);
        media::Yuv420Picture picture = p.planar(YuvMatrix::Bt709, false);
        // For NV21 the V byte comes first, so U starts one byte in; both step over pairs.
        picture.u = chroma.data() + (uFirst ? 0 : 1);
        picture.v = chroma.data() + (uFirst ? 1 : 0);
        picture.chromaStride = ((p.size.width() + 1) / 2) * 2 + 4;
        picture.chromaStep = 2;
        QImage out;
        media::yuv420ToRgb32(picture, out);
        // Interleaved reading must match the planar image exactly, not just within rounding.
        EXPECT_EQ(out, planar) << (uFirst ? "NV12" : "NV21");
    }
}
