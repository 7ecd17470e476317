#include <algorithm>
#include <cmath>
#include <vector>

#include "transitions/EffectCache.h"
#include "transitions/Families.h"
#include "transitions/PixelBlocks.h"
#include "transitions/Spans.h"

// Stripes, blocks and streaks. The effect size (blockSize) is the unit:
// blinds, skips and the spiral's squares use stripes of four units, so the
// default size 8 gives 32-pixel stripes that read as blinds on a full screen;
// dissolves, wind streaks and pour streams use one unit.
namespace transitions {

namespace {

enum CacheKind { DissolveRanks = 1, RowBandRanks, ColumnBandRanks };

constexpr uint64_t DissolveSeed = 0x4C756D6172710001ull;
constexpr uint64_t RowBandSeed = 0x4C756D6172710002ull;
constexpr uint64_t ColumnBandSeed = 0x4C756D6172710003ull;
constexpr uint64_t WindLeftSeed = 0x4C756D6172710004ull;
constexpr uint64_t WindRightSeed = 0x4C756D6172710005ull;

// Two-pass effects: the first half of the progress draws the even stripes or
// cells, the second half the odd ones.
double firstPass(double p) { return std::clamp(2 * p, 0.0, 1.0); }
double secondPass(double p) { return std::clamp(2 * p - 1, 0.0, 1.0); }

const std::vector<uint32_t>& ranks(const Scene& scene, CacheKind kind, int count, uint64_t seed)
{
    return scene.cache->table({kind, count, 0, 0}, [count, seed] {
        return EffectCache::permutation(static_cast<uint32_t>(count), seed);
    });
}

} // namespace

// Slats (horizontal for dy, vertical for dx) of one stripe, each wiped from
// its top or left edge at the same time.
void blinds(const Scene& scene, const Params& params)
{
    const int slat = scene.stripe();
    const int shown = portion(slat, scene.progress);
    if (params.dy != 0) {
        revealSpans(scene, [&](int y, SpanList& spans) {
            if (y % slat < shown)
                spans.addAll();
        });
        return;
    }
    // Every row alike, with many short pieces: one column mask serves them all.
    std::vector<uint32_t> masks(static_cast<size_t>(scene.width()));
    for (int x = 0; x < scene.width(); ++x)
        masks[static_cast<size_t>(x)] = x % slat < shown ? ~0u : 0u;
    for (int y = scene.firstRow(); y < scene.endRow(); ++y)
        selectRow(scene, y, masks.data());
}

// Horizontal strips: the even ones are wiped in from the left, then the odd
// ones, skipped the first time, from the right.
void skipHorizontal(const Scene& scene, const Params&)
{
    const int strip = scene.stripe();
    const int even = portion(scene.width(), firstPass(scene.progress));
    const int odd = portion(scene.width(), secondPass(scene.progress));
    revealSpans(scene, [&](int y, SpanList& spans) {
        if ((y / strip) % 2 == 0)
            spans.add(0, even);
        else
            spans.add(scene.width() - odd, scene.width());
    });
}

// Vertical strips: the even ones are wiped in from the top, then the odd ones from the bottom.
void skipVertical(const Scene& scene, const Params&)
{
    const int strip = scene.stripe();
    const int even = portion(scene.height(), firstPass(scene.progress));
    const int odd = portion(scene.height(), secondPass(scene.progress));
    revealSpans(scene, [&](int y, SpanList& spans) {
        const bool evenShown = y < even;
        const bool oddShown = y >= scene.height() - odd;
        for (int x = 0, k = 0; x < scene.width(); x += strip, ++k)
            if ((k % 2 == 0) ? evenShown : oddShown)
                spans.add(x, x + strip);
    });
}

// A checkerboard of rectangles two stripes wide and one high: the even ones
// wipe in from their left edge, then the odd ones.
void skipRectangles(const Scene& scene, const Params&)
{
    const int cellH = scene.stripe();
    const int cellW = 2 * cellH;
    const int even = portion(cellW, firstPass(scene.progress));
    const int odd = portion(cellW, secondPass(scene.progress));
    revealSpans(scene, [&](int y, SpanList& spans) {
        const int j = y / cellH;
        for (int x = 0, i = 0; x < scene.width(); x += cellW, ++i)
            spans.add(x, x + ((i + j) % 2 == 0 ? even : odd));
    });
}

// Diagonal stripes rising to the right: the even ones fill towards the
// bottom right, then the odd ones.
void skipDiagonals(const Scene& scene, const Params&)
{
    const int width = scene.stripe();
    const int period = 2 * width;
    const int even = portion(width, firstPass(scene.progress));
    const int odd = portion(width, secondPass(scene.progress));
    revealSpans(scene, [&](int y, SpanList& spans) {
        for (int x = -(y % period); x < scene.width(); x += period) {
            spans.add(x, x + even);
            spans.add(x + width, x + width + odd);
        }
    });
}

// A checkerboard of squares: the even squares appear diagonal by diagonal
// from the top-left corner, then the odd ones in the same order.
void skipDiagonalSquares(const Scene& scene, const Params&)
{
    const int cell = scene.stripe();
    const int diagonals = cellsAlong(scene.width(), cell) + cellsAlong(scene.height(), cell) - 1;
    const double evenReach = firstPass(scene.progress) * diagonals;
    const double oddReach = secondPass(scene.progress) * diagonals;
    revealSpans(scene, [&](int y, SpanList& spans) {
        const int j = y / cell;
        for (int x = 0, i = 0; x < scene.width(); x += cell, ++i) {
            const double reach = (i + j) % 2 == 0 ? evenReach : oddReach;
            if (i + j < reach)
                spans.add(x, x + cell);
        }
    });
}

// Square blocks of the effect size (single pixels at size 1) appear in a
// fixed random order.
void dissolve(const Scene& scene, const Params&)
{
    const int block = scene.blockSize;
    const int across = cellsAlong(scene.width(), block);
    const int down = cellsAlong(scene.height(), block);
    const std::vector<uint32_t>& rank = ranks(scene, DissolveRanks, across * down, DissolveSeed);
    const uint32_t shown = shownCount(across * down, scene.progress);
    std::vector<uint32_t> masks(static_cast<size_t>(scene.width()));
    for (int j = scene.firstRow() / block; j < down && j * block < scene.endRow(); ++j) {
        const uint32_t* rowRanks = rank.data() + static_cast<size_t>(j) * static_cast<size_t>(across);
        for (int i = 0; i < across; ++i) {
            const uint32_t mask = rowRanks[i] < shown ? ~0u : 0u;
            std::fill(masks.begin() + i * block, masks.begin() + std::min(scene.width(), (i + 1) * block), mask);
        }
        for (int y = std::max(j * block, scene.firstRow()); y < std::min(scene.endRow(), (j + 1) * block); ++y)
            selectRow(scene, y, masks.data());
    }
}

// Bands one effect size thick, horizontal (dy) or vertical (dx), appear in a fixed random order.
void dissolveBands(const Scene& scene, const Params& params)
{
    const int band = scene.blockSize;
    if (params.dy != 0) {
        const int count = cellsAlong(scene.height(), band);
        const std::vector<uint32_t>& rank = ranks(scene, RowBandRanks, count, RowBandSeed);
        const uint32_t shown = shownCount(count, scene.progress);
        for (int y = scene.firstRow(); y < scene.endRow(); ++y)
            copyRow(scene, y, rank[static_cast<size_t>(y / band)] < shown ? Source::To : Source::From);
        return;
    }
    const int count = cellsAlong(scene.width(), band);
    const std::vector<uint32_t>& rank = ranks(scene, ColumnBandRanks, count, ColumnBandSeed);
    const uint32_t shown = shownCount(count, scene.progress);
    std::vector<uint32_t> masks(static_cast<size_t>(scene.width()));
    for (int x = 0; x < scene.width(); ++x)
        masks[static_cast<size_t>(x)] = rank[static_cast<size_t>(x / band)] < shown ? ~0u : 0u;
    for (int y = scene.firstRow(); y < scene.endRow(); ++y)
        selectRow(scene, y, masks.data());
}

namespace {

constexpr double WindLag = 0.5;  // the most a streak lags behind the first ones, as a share of the run

double streakShare(double p, uint64_t streak, uint64_t seed)
{
    return std::clamp(p * (1 + WindLag) - WindLag * EffectCache::noise(streak, seed), 0.0, 1.0);
}

} // namespace

// Ragged horizontal streaks, one effect size high, each with its own random
// lag: "Wind in" blows the new picture in from the left and right edges to
// meet at the centre, "Wind out" from the centre out to the edges.
void wind(const Scene& scene, const Params& params)
{
    const int leftHalf = scene.width() / 2;
    const int rightHalf = scene.width() - leftHalf;
    revealSpans(scene, [&](int y, SpanList& spans) {
        const uint64_t streak = static_cast<uint64_t>(y / scene.blockSize);
        const int left = portion(leftHalf, streakShare(scene.progress, streak, WindLeftSeed));
        const int right = portion(rightHalf, streakShare(scene.progress, streak, WindRightSeed));
        if (params.outward) {
            spans.add(leftHalf - left, leftHalf + right);
        } else {
            spans.add(0, left);
            spans.add(scene.width() - right, scene.width());
        }
    });
}

namespace {

constexpr double PourLag = 0.35; // the deepest trough of the front, as a share of the run

// A smooth fixed wave across the front (0..1 at position t in 0..1), so the
// new picture runs in like a poured liquid rather than a straight edge.
double pourWave(double t)
{
    constexpr double Tau = 6.283185307179586;
    return 0.5 + 0.3 * std::sin(Tau * (1.7 * t + 0.13)) + 0.2 * std::sin(Tau * (4.3 * t + 0.61));
}

double pourShare(double p, double position)
{
    return std::clamp(p * (1 + PourLag) - PourLag * pourWave(position), 0.0, 1.0);
}

// How far along `along` pixels the stream holding pixel `at` of the `across`
// pixels of the front has poured.
int pourReach(const Scene& scene, int at, int across, int along)
{
    const int stream = at / scene.blockSize;
    const double centre = (stream * scene.blockSize + 0.5 * scene.blockSize) / across;
    return portion(along, pourShare(scene.progress, centre));
}

// Pours down or up: each stream of one effect size shows rows begin..end.
void pourAcrossColumns(const Scene& scene, bool down)
{
    const int w = scene.width();
    const int h = scene.height();
    std::vector<int> begin(static_cast<size_t>(w)), end(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        const int reach = pourReach(scene, x, w, h);
        begin[static_cast<size_t>(x)] = down ? 0 : h - reach;
        end[static_cast<size_t>(x)] = down ? reach : h;
    }
    const int* b = begin.data();
    const int* e = end.data();
    for (int y = scene.firstRow(); y < scene.endRow(); ++y) {
        uint32_t* dst = scene.outRow(y);
        const uint32_t* oldRow = scene.row(Source::From, y);
        const uint32_t* newRow = scene.row(Source::To, y);
        const Ints4 row = Ints4{} + y;
        writePixels(
            dst, 0, w, scene.streamed,
            [&](int x) {
                const auto inside = (row >= loadInts(b + x)) & (row < loadInts(e + x));
                return select(reinterpret_cast<Pixels4>(inside), loadPixels(newRow + x), loadPixels(oldRow + x));
            },
            [&](int x) { return select(0u - static_cast<uint32_t>(y >= b[x] && y < e[x]), newRow[x], oldRow[x]); });
    }
}

} // namespace

// The new picture pours in from the side behind the travel with a wavy
// front made of streams one effect size wide.
void pour(const Scene& scene, const Params& params)
{
    if (params.dy != 0) {
        pourAcrossColumns(scene, params.dy > 0);
        return;
    }
    revealSpans(scene, [&](int y, SpanList& spans) {
        const int reach = pourReach(scene, y, scene.height(), scene.width());
        if (params.dx > 0)
            spans.add(0, reach);
        else
            spans.add(scene.width() - reach, scene.width());
    });
}

} // namespace transitions
