#include <algorithm>
#include <vector>

#include "transitions/Families.h"
#include "transitions/Layers.h"

namespace transitions {

namespace {

// How an axis of `length` pixels is worked on: its start part [0, half) by
// `first` pixels and its end part [half, length) by `second` pixels.
struct AxisSplit {
    int half = 0;
    int first = 0;
    int second = 0;
};

// Where a mapped layer shows along one axis, and the source coordinate for
// each frame coordinate (no table: in place).
struct AxisPlan {
    int begin = 0;
    int end = 0;
    std::vector<int> table;
};

bool changes(const Params& params, bool xAxis) { return (xAxis ? params.dx : params.dy) != 0; }
int travel(const Params& params, bool xAxis) { return xAxis ? params.dx : params.dy; }

// A fold starts at the edge behind the travel, or at both edges for a centred fold.
AxisSplit foldSplit(int length, const Params& params, bool xAxis, double t)
{
    if (!changes(params, xAxis))
        return {length, 0, 0};
    if (params.centred)
        return {length / 2, portion(length / 2, t), portion(length - length / 2, t)};
    if (travel(params, xAxis) > 0)
        return {length, portion(length, t), 0};
    return {0, 0, portion(length, t)};
}

// An unfold opens from the edge behind the travel, or from the centre line outwards.
AxisSplit unfoldSplit(int length, const Params& params, bool xAxis, double t)
{
    if (params.centred)
        return {length / 2, portion(length / 2, t), portion(length - length / 2, t)};
    if (travel(params, xAxis) > 0)
        return {0, 0, portion(length, t)};
    return {length, portion(length, t), 0};
}

// The old picture folded over from the edges: the part that has gone over
// lies mirrored against the fold line, the rest stays in place.
AxisPlan foldPlan(int length, AxisSplit s)
{
    if (s.first == 0 && s.second == 0)
        return {0, length, {}};
    std::vector<int> table(static_cast<size_t>(length), 0);
    for (int x = s.first; x < s.half; ++x)
        table[static_cast<size_t>(x)] = x < 2 * s.first ? 2 * s.first - 1 - x : x;
    for (int x = std::max(s.half, s.first); x < length - s.second; ++x) {
        const int r = length - 1 - x;
        table[static_cast<size_t>(x)] = r < 2 * s.second ? length - 2 * s.second + r : x;
    }
    return {s.first, length - s.second, std::move(table)};
}

// The new picture opening away from the start line: the opened part in
// place, followed by its mirror image as the flap still swinging open.
AxisPlan unfoldPlan(int length, AxisSplit s)
{
    std::vector<int> table(static_cast<size_t>(length), 0);
    const int begin = s.half - std::min(2 * s.first, s.half);
    const int end = s.half + std::min(2 * s.second, length - s.half);
    for (int x = begin; x < s.half; ++x) {
        const int u = s.half - 1 - x;
        table[static_cast<size_t>(x)] = u < s.first ? x : s.half - 2 * s.first + u;
    }
    for (int x = s.half; x < end; ++x) {
        const int u = x - s.half;
        table[static_cast<size_t>(x)] = u < s.second ? x : s.half + 2 * s.second - 1 - u;
    }
    return {begin, end, std::move(table)};
}

} // namespace

// The old picture folds over like paper, uncovering the new one behind the
// fold line: from the edge behind the travel ("Fold down" folds the top edge
// down), from both edges towards the centre line ("Fold center horizontal"),
// or, for "Quad fold", from all four edges towards the centre.
void fold(const Scene& scene, const Params& params)
{
    AxisPlan xs = foldPlan(scene.width(), foldSplit(scene.width(), params, true, scene.progress));
    AxisPlan ys = foldPlan(scene.height(), foldSplit(scene.height(), params, false, scene.progress));
    LayerStack layers(scene);
    layers.whole(Source::To);
    layers.mapped(Source::From, {xs.begin, ys.begin, xs.end, ys.end}, std::move(xs.table), std::move(ys.table));
    layers.paint();
}

// The new picture unfolds over the old one, a mirrored flap leading: from the
// edge behind the travel, from the centre line outwards, or for "Quad unfold"
// from the centre into all four quadrants.
void unfold(const Scene& scene, const Params& params)
{
    const bool alongX = changes(params, true);
    const bool alongY = changes(params, false);
    AxisPlan xs = alongX ? unfoldPlan(scene.width(), unfoldSplit(scene.width(), params, true, scene.progress))
                         : AxisPlan{0, scene.width(), {}};
    AxisPlan ys = alongY ? unfoldPlan(scene.height(), unfoldSplit(scene.height(), params, false, scene.progress))
                         : AxisPlan{0, scene.height(), {}};
    LayerStack layers(scene);
    layers.whole(Source::From);
    layers.mapped(Source::To, {xs.begin, ys.begin, xs.end, ys.end}, std::move(xs.table), std::move(ys.table));
    layers.paint();
}

namespace {

// The quadrant in column i and row j (0 or 1), and a w x h rectangle in its outer corner.
Rect quadrant(const Scene& scene, int i, int j)
{
    const int w1 = scene.width() / 2;
    const int h1 = scene.height() / 2;
    return {i ? w1 : 0, j ? h1 : 0, i ? scene.width() : w1, j ? scene.height() : h1};
}

Rect outerCorner(const Scene& scene, int i, int j, int w, int h)
{
    return anchoredRect(scene.width(), scene.height(), w, h, 2 * i, 2 * j);
}

void scaleQuadrants(const Scene& scene, Source source, Source behind, double t)
{
    LayerStack layers(scene);
    layers.whole(behind);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const Rect q = quadrant(scene, i, j);
            layers.scaled(source, outerCorner(scene, i, j, portion(q.width(), t), portion(q.height(), t)), q);
        }
    layers.paint();
}

} // namespace

// Each quadrant of the new picture grows, scaled, out of its outer corner until the four meet at the centre.
void quadExpand(const Scene& scene, const Params&)
{
    scaleQuadrants(scene, Source::To, Source::From, scene.progress);
}

// Each quadrant of the old picture shrinks, scaled, into its outer corner.
void quadShrink(const Scene& scene, const Params&)
{
    scaleQuadrants(scene, Source::From, Source::To, 1 - scene.progress);
}

// The old picture becomes four whole copies that shrink into the four
// corners: the copies overlap at first and tile the frame at half way, then
// the new picture shows between them. "Quad shrink copy" shows them as they
// are; "Quad fold copy" (variant 1) mirrors them like a sheet folded in
// four, each copy the mirror of its neighbours. The top-left copy is never
// mirrored, so the first frames still show the old picture.
void quadCopies(const Scene& scene, const Params& params)
{
    const bool mirrored = params.variant == 1;
    const int w = portion(scene.width(), 1 - scene.progress);
    const int h = portion(scene.height(), 1 - scene.progress);
    const int splitX = std::max(w, scene.width() / 2);
    const int splitY = std::max(h, scene.height() / 2);
    LayerStack layers(scene);
    layers.whole(Source::To);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const Rect clip{i ? splitX : 0, j ? splitY : 0, i ? scene.width() : splitX, j ? scene.height() : splitY};
            layers.scaled(Source::From, outerCorner(scene, i, j, w, h), scene.whole(), clip, mirrored && i, mirrored && j);
        }
    layers.paint();
}

} // namespace transitions
