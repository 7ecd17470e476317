#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "transitions/EffectCache.h"
#include "transitions/Families.h"
#include "transitions/Spans.h"

// Edges and shapes found per row: a shape is a polygon crossed by each row at
// a few points, so only its spans are copied and no pixel is tested alone.
namespace transitions {

namespace {

constexpr double Pi = 3.141592653589793;

enum CacheKind { ShapeScale = 101, SpiralRanks };

} // namespace

// A straight edge at right angles to the diagonal, running from the corner
// behind the travel to the opposite one ("Wipe left down" starts at the top
// right corner).
void diagonalWipe(const Scene& scene, const Params& params)
{
    const int w = scene.width();
    const int h = scene.height();
    revealSpans(scene, [&](int y, SpanList& spans) {
        const double v = (params.dy > 0 ? y + 0.5 : h - y - 0.5) / h;
        const double reach = (2 * scene.progress - v) * w;
        const int n = static_cast<int>(std::clamp(std::ceil(reach - 0.5), 0.0, static_cast<double>(w)));
        if (params.dx > 0)
            spans.add(0, n);
        else
            spans.add(w - n, w);
    });
}

// "Quad wipe": a diagonal wipe in each quadrant. "Out" runs from the centre
// to the four corners (the new picture a growing diamond); "in" from the
// four corners to the centre (the old picture a shrinking diamond).
void diamondWipe(const Scene& scene, const Params& params)
{
    const double cx = scene.width() / 2.0;
    const double cy = scene.height() / 2.0;
    revealSpans(scene, [&](int y, SpanList& spans) {
        const double dv = std::abs(y + 0.5 - cy) / cy;
        if (params.outward) {
            spans.add(centredPixels(cx, (2 * scene.progress - dv) * cx, scene.width()));
            return;
        }
        const Span kept = centredPixels(cx, (2 * (1 - scene.progress) - dv) * cx, scene.width());
        if (kept.begin >= kept.end) {
            spans.addAll();
            return;
        }
        spans.add(0, kept.begin);
        spans.add(kept.end, scene.width());
    });
}

// A hand sweeping round the centre from twelve o'clock, clockwise
// (variant 0) or anticlockwise (variant 1); the swept sector is a polygon
// reaching far beyond the frame.
void clockWipe(const Scene& scene, const Params& params)
{
    const double cx = scene.width() / 2.0;
    const double cy = scene.height() / 2.0;
    const double radius = 2.0 * (scene.width() + scene.height());
    const double turn = params.variant == 1 ? -1.0 : 1.0;
    const double sweep = scene.progress * 2 * Pi;
    const auto ray = [&](double angle) {
        return PointF{cx + turn * radius * std::sin(angle), cy - radius * std::cos(angle)};
    };
    // Corners every eighth of a turn keep the polygon's outer edges outside the frame.
    std::vector<PointF> points{{cx, cy}, ray(0)};
    for (double angle = Pi / 4; angle < sweep; angle += Pi / 4)
        points.push_back(ray(angle));
    points.push_back(ray(sweep));
    const PolygonMask mask(points);
    revealSpans(scene, [&](int y, SpanList& spans) { mask.addSpans(y, spans); });
}

namespace {

std::vector<PointF> star(int points, double inner)
{
    std::vector<PointF> shape;
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 == 0 ? 1.0 : inner;
        const double angle = -Pi / 2 + i * Pi / points;
        shape.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return shape;
}

// Two circular arcs of radius 1 whose centres lie `offset` either side of the
// centre; upright (pointed at top and bottom) or lying on its side.
std::vector<PointF> lens(double offset, bool upright)
{
    constexpr int Steps = 48;
    const double reach = std::acos(offset);
    std::vector<PointF> shape;
    for (int i = 0; i <= Steps; ++i) {
        const double a = -reach + 2 * reach * i / Steps;
        shape.push_back({-offset + std::cos(a), std::sin(a)});
    }
    for (int i = 1; i < Steps; ++i) {
        const double a = reach - 2 * reach * i / Steps;
        shape.push_back({offset - std::cos(a), std::sin(a)});
    }
    if (!upright)
        for (PointF& point : shape)
            std::swap(point.x, point.y);
    return shape;
}

// Shapes about the origin, at the scale where the smallest ones measure about one.
std::vector<PointF> unitShape(int variant, double aspect)
{
    switch (variant) {
    case StarBurst:
        return star(16, 0.55);
    case BroadStar:
        return star(5, 0.62);
    case Parallelogram: {
        const double slant = 0.5 * aspect;
        return {{-1 + slant, -aspect}, {1 + slant, -aspect}, {1 - slant, aspect}, {-1 - slant, aspect}};
    }
    case LensUpright:
        return lens(0.6, true);
    default:
        return lens(0.6, false);
    }
}

// Distance from the origin along (dx, dy) to the shape's outline.
double outlineDistance(const std::vector<PointF>& shape, double dx, double dy)
{
    double best = 0;
    for (size_t i = 0; i < shape.size(); ++i) {
        const PointF a = shape[i];
        const PointF b = shape[(i + 1) % shape.size()];
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double denom = dx * ey - dy * ex;
        if (std::abs(denom) < 1e-12)
            continue;
        const double t = (a.x * ey - a.y * ex) / denom;
        const double u = (a.x * dy - a.y * dx) / denom;
        if (t > 0 && u >= 0 && u <= 1)
            best = std::max(best, t);
    }
    return best;
}

// The scale at which a shape, star-shaped about the centre, covers the whole
// frame: the largest ratio, over all directions, of the frame's reach to the
// shape's, sampled finely and at every vertex and frame corner.
double coveringScale(const std::vector<PointF>& shape, double halfW, double halfH)
{
    std::vector<double> angles;
    constexpr int Samples = 2048;
    for (int i = 0; i < Samples; ++i)
        angles.push_back(2 * Pi * i / Samples);
    for (const PointF& point : shape)
        angles.push_back(std::atan2(point.y, point.x));
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            angles.push_back(std::atan2(sy * halfH, sx * halfW));
    double scale = 0;
    for (double angle : angles) {
        const double dx = std::cos(angle), dy = std::sin(angle);
        const double frameReach = std::min(std::abs(dx) > 1e-12 ? halfW / std::abs(dx) : 1e300,
                                           std::abs(dy) > 1e-12 ? halfH / std::abs(dy) : 1e300);
        const double shapeReach = outlineDistance(shape, dx, dy);
        if (shapeReach > 0)
            scale = std::max(scale, (frameReach + 1) / shapeReach);
    }
    return scale * 1.01;
}

} // namespace

// A shape grows from the centre until it covers the frame: "Shape star
// bust" a burst of sixteen narrow points, "Shape broad star" five broad
// ones, "Shape parallelogram" a slanted box of the frame's proportions, and
// the lenses, two circular arcs meeting in points, upright ("lens 1") or
// lying ("lens 2").
void shape(const Scene& scene, const Params& params)
{
    const double halfW = scene.width() / 2.0;
    const double halfH = scene.height() / 2.0;
    const std::vector<PointF> unit = unitShape(params.variant, halfH / halfW);
    const double fullScale = scene.cache->number({ShapeScale, params.variant, scene.width(), scene.height()},
                                                 [&] { return coveringScale(unit, halfW, halfH); });
    const double scale = scene.progress * fullScale;
    std::vector<PointF> points;
    for (const PointF& point : unit)
        points.push_back({halfW + scale * point.x, halfH + scale * point.y});
    const PolygonMask mask(points);
    revealSpans(scene, [&](int y, SpanList& spans) { mask.addSpans(y, spans); });
}

// A horizontal band about the centre line whose top and bottom edges are
// saw teeth one stripe (four effect sizes) high and two wide, growing up and
// down until it fills the frame.
void sawtooth(const Scene& scene, const Params&)
{
    const int tooth = scene.stripe();
    const double half = scene.height() / 2.0;
    const double reach = scene.progress * (half + tooth) - tooth;
    revealSpans(scene, [&](int y, SpanList& spans) {
        const double beyond = std::abs(y + 0.5 - half) - reach;
        if (beyond < 0) {
            spans.addAll();
            return;
        }
        if (beyond >= tooth)
            return;
        for (int tip = tooth; tip - tooth < scene.width(); tip += 2 * tooth)
            spans.add(centredPixels(tip, tooth - beyond, scene.width()));
    });
}

namespace {

// Square cells ranked ring by ring outwards from the centre, each ring swept
// from twelve o'clock in the turning direction: a square spiral.
std::vector<uint32_t> spiralRanks(int across, int down, int cell, int width, int height, bool clockwise)
{
    const size_t count = static_cast<size_t>(across) * static_cast<size_t>(down);
    std::vector<double> keys(count);
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i) {
            const double dx = ((i + 0.5) * cell - width / 2.0) / cell;
            const double dy = ((j + 0.5) * cell - height / 2.0) / cell;
            const double ring = std::round(std::max(std::abs(dx), std::abs(dy)));
            double angle = std::atan2(clockwise ? dx : -dx, -dy);
            if (angle < 0)
                angle += 2 * Pi;
            keys[static_cast<size_t>(j) * static_cast<size_t>(across) + static_cast<size_t>(i)] =
                ring + angle / (2 * Pi + 1e-9);
        }
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return keys[a] < keys[b] || (keys[a] == keys[b] && a < b);
    });
    std::vector<uint32_t> rank(count);
    for (size_t k = 0; k < count; ++k)
        rank[order[k]] = static_cast<uint32_t>(k);
    return rank;
}

} // namespace

// Squares of one stripe appear along a square spiral from the centre,
// clockwise (variant 0) or anticlockwise (variant 1).
void spiral(const Scene& scene, const Params& params)
{
    const int cell = scene.stripe();
    const int across = cellsAlong(scene.width(), cell);
    const int down = cellsAlong(scene.height(), cell);
    const bool clockwise = params.variant == 0;
    const std::vector<uint32_t>& rank =
        scene.cache->table({SpiralRanks + params.variant, scene.width(), scene.height(), cell}, [&] {
            return spiralRanks(across, down, cell, scene.width(), scene.height(), clockwise);
        });
    const uint32_t shown = shownCount(across * down, scene.progress);
    revealSpans(scene, [&](int y, SpanList& spans) {
        const uint32_t* rowRanks = rank.data() + static_cast<size_t>(y / cell) * static_cast<size_t>(across);
        for (int i = 0; i < across; ++i)
            if (rowRanks[i] < shown)
                spans.add(i * cell, (i + 1) * cell);
    });
}

} // namespace transitions
