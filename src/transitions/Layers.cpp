/*
 * Builds a stack of layers for one frame, each a source picture shown in a rectangle through
 * column and row mappings, then paints the scene's rows from them. Layers are added bottom first
 * and painted top first, and each row keeps a list of spans still unpainted that each layer's area
 * cuts. As a result every pixel is written once, and whatever no layer covers becomes opaque
 * black. The stack owns the mapping tables, and the layers hold only pointers into them.
 */
#include "transitions/Layers.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#include "transitions/PixelBlocks.h"

namespace transitions {

LayerStack::LayerStack(const Scene& scene) : scene_(scene)
{
    layers_.reserve(MaxLayers);
}

void LayerStack::add(const Layer& layer)
{
    assert(layers_.size() < MaxLayers);
    // A layer with an empty area is dropped, and past MaxLayers nothing is added, which keeps
    // paint's span arrays within their size.
    if (!layer.area.empty() && layers_.size() < MaxLayers)
        layers_.push_back(layer);
}

const int* LayerStack::keep(std::vector<int> table)
{
    // The stack owns the table; the returned pointer is what a layer's AxisMap reads while
    // painting.
    tables_.push_back(std::move(table));
    return tables_.back().data();
}

// Tables of folds and flaps are mostly in place with a few mirrored parts;
// their in-place stretches are found once here so painting can copy them.
LayerStack::AxisMap LayerStack::columnMap(std::vector<int> table, int begin, int end)
{
    // A run is a stretch of at least 16 columns with the same shift table[x] - x. A mirrored part
    // changes its shift by 2 per column, so it never forms a run: a table in place over 0..99 and
    // mirrored after it gives the single run {0, 100, 0}.
    constexpr int MinRun = 16;
    std::vector<CopyRun> runs;
    for (int x = begin; x < end;) {
        const int shift = table[static_cast<size_t>(x)] - x;
        int stop = x + 1;
        while (stop < end && table[static_cast<size_t>(stop)] - stop == shift)
            ++stop;
        if (stop - x >= MinRun)
            runs.push_back({x, stop, shift});
        x = stop;
    }
    runs_.push_back(std::move(runs));
    return {0, keep(std::move(table)), &runs_.back()};
}

void LayerStack::whole(Source source)
{
    add({source, scene_.whole(), {}, {}});
}

void LayerStack::shifted(Source source, Rect area, int dx, int dy)
{
    const Rect frame = scene_.whole();
    // Clipping to the frame moved by (dx, dy) keeps x - dx inside the source: with dx = 30 the
    // layer starts at column 30, which reads source column 0.
    const Rect clipped = area.intersected(frame).intersected(frame.translated(dx, dy));
    add({source, clipped, {-dx, nullptr, nullptr}, {-dy, nullptr, nullptr}});
}

void LayerStack::scaled(Source source, Rect dest, Rect src, bool mirrorX, bool mirrorY)
{
    scaled(source, dest, src, scene_.whole(), mirrorX, mirrorY);
}

void LayerStack::scaled(Source source, Rect dest, Rect src, Rect clip, bool mirrorX, bool mirrorY)
{
    // The source is clipped to the frame before the scale is taken, and nothing is added when the
    // destination, the source or the painted area is empty.
    src = src.intersected(scene_.whole());
    const Rect area = dest.intersected(clip).intersected(scene_.whole());
    if (dest.empty() || src.empty() || area.empty())
        return;
    const AxisMap columns = stretch(dest.x0, dest.x1, src.x0, src.x1, area.x0, area.x1, mirrorX, scene_.width());
    const AxisMap rows =
        stretch(dest.y0, dest.y1, src.y0, src.y1, area.y0, area.y1, mirrorY, scene_.height());
    add({source, area, columns, rows});
}

void LayerStack::mapped(Source source, Rect area, std::vector<int> columns, std::vector<int> rows)
{
    area = area.intersected(scene_.whole());
    if (area.empty())
        return;
    assert(columns.empty() || static_cast<int>(columns.size()) == scene_.width());
    assert(rows.empty() || static_cast<int>(rows.size()) == scene_.height());
    const AxisMap xs = columns.empty() ? AxisMap{} : columnMap(std::move(columns), area.x0, area.x1);
    const AxisMap ys{0, rows.empty() ? nullptr : keep(std::move(rows)), nullptr};
    add({source, area, xs, ys});
}

// Destination d0..d1 onto source s0..s1, filled for the painted part c0..c1.
// Equal lengths without mirroring stay a plain shift, painted by copying.
LayerStack::AxisMap LayerStack::stretch(int d0, int d1, int s0, int s1, int c0, int c1, bool mirror,
                                        int length)
{
    const int dLen = d1 - d0;
    const int sLen = s1 - s0;
    if (dLen == sLen && !mirror)
        return {s0 - d0, nullptr, nullptr};
    // Only c0..c1 is filled; the rest of the full-length table stays 0, outside the layer's area.
    std::vector<int> table(static_cast<size_t>(length), 0);
    for (int d = c0; d < c1; ++d) {
        // Each destination pixel samples the source at its centre: with dLen = 4 and sLen = 2, d -
        // d0 = 0..3 gives offsets 0, 0, 1, 1, and mirroring reads them from s1 - 1 down.
        const long long offset = ((2LL * (d - d0) + 1) * sLen) / (2LL * dLen);
        const int o = static_cast<int>(std::clamp<long long>(offset, 0, sLen - 1));
        table[static_cast<size_t>(d)] = mirror ? s1 - 1 - o : s0 + o;
    }
    return {0, keep(std::move(table)), nullptr};
}

namespace {

void copyShifted(uint32_t* dst, const uint32_t* src, int x0, int x1, int shift, bool streamed)
{
    copyPixels(dst, src + shift, x0, x1, streamed);
}

// Four lookups per stored vector: stores, not lookups, bound this loop.
void gather(uint32_t* dst, const uint32_t* src, const int* table, int x0, int x1, bool streamed)
{
    writePixels(
        dst, x0, x1, streamed,
        [&](int x) { return Pixels4{src[table[x]], src[table[x + 1]], src[table[x + 2]], src[table[x + 3]]}; },
        [&](int x) { return src[table[x]]; });
}

} // namespace

void LayerStack::paintPiece(const Layer& layer, const uint32_t* src, uint32_t* dst, int x0, int x1) const
{
    const AxisMap& columns = layer.columns;
    const bool streamed = scene_.streamed;
    if (!src) {
        fillPixels(dst, x0, x1, OpaqueBlack, streamed);
        return;
    }
    if (!columns.table) {
        copyShifted(dst, src, x0, x1, columns.shift, streamed);
        return;
    }
    // Runs are in ascending order: the columns before each run are gathered through the table and
    // the run itself is copied with its shift. Tables without runs are gathered whole.
    int x = x0;
    if (columns.runs)
        for (const CopyRun& run : *columns.runs) {
            if (run.end <= x)
                continue;
            if (run.begin >= x1)
                break;
            const int end = std::min(run.end, x1);
            gather(dst, src, columns.table, x, std::max(x, run.begin), streamed);
            copyShifted(dst, src, std::max(x, run.begin), end, run.shift, streamed);
            x = end;
        }
    gather(dst, src, columns.table, x, x1, streamed);
}

void LayerStack::paint() const
{
    struct Span { int begin, end; };
    // Each layer adds at most one open span, since its area can split unpainted spans only at its
    // two ends, so MaxLayers layers leave at most MaxLayers + 1.
    std::array<Span, MaxLayers + 2> open{};
    std::array<Span, MaxLayers + 2> next{};
    for (int y = scene_.firstRow(); y < scene_.endRow(); ++y) {
        uint32_t* dst = scene_.outRow(y);
        int openCount = 1;
        open[0] = {0, scene_.width()};
        // Works from the topmost layer down, and a row stops early once no span is left open.
        for (auto layer = layers_.rbegin(); layer != layers_.rend() && openCount > 0; ++layer) {
            if (y < layer->area.y0 || y >= layer->area.y1)
                continue;
            const uint32_t* src = scene_.row(layer->source, layer->rows.at(y));
            int nextCount = 0;
            for (int i = 0; i < openCount; ++i) {
                const int a = std::max(open[i].begin, layer->area.x0);
                const int b = std::min(open[i].end, layer->area.x1);
                if (a >= b) {
                    next[nextCount++] = open[i];
                    continue;
                }
                paintPiece(*layer, src, dst, a, b);
                if (open[i].begin < a)
                    next[nextCount++] = {open[i].begin, a};
                if (b < open[i].end)
                    next[nextCount++] = {b, open[i].end};
            }
            open = next;
            openCount = nextCount;
        }
        for (int i = 0; i < openCount; ++i)
            fillPixels(dst, open[i].begin, open[i].end, OpaqueBlack, scene_.streamed);
    }
}

} // namespace transitions
