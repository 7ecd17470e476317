/*
 * Builds one output row of a reveal effect at a time, taking each pixel from either the old
 * picture or the new one. composeRow walks a SpanList with a single cursor: old pixels fill the
 * gaps and new pixels fill the spans, so spans must be added in ascending order of their start.
 * selectRow instead picks each pixel by a per-pixel mask, and copyRow takes a whole row from one
 * picture. centredPixels and PolygonMask turn geometry into spans, testing pixel centres.
 */
#include "transitions/Spans.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "transitions/PixelBlocks.h"

namespace transitions {

void SpanList::add(int begin, int end)
{
    // Spans are clipped to [0, width); a span left empty by clipping is dropped.
    begin = std::max(begin, 0);
    end = std::min(end, width_);
    if (begin < end) {
        // Starts must ascend because composeRow keeps a single cursor through the row.
        assert(spans_.empty() || spans_.back().begin <= begin);
        spans_.push_back({begin, end});
    }
}

namespace {

// Short pieces (stripes, cells) are copied in line: a call for each would cost more than the copy.
void copySpan(uint32_t* dst, const uint32_t* src, int begin, int end, bool streamed)
{
    constexpr int ShortSpan = 64;
    // Streamed spans and spans of 64 pixels or more go to the shared copy routine.
    if (streamed || end - begin >= ShortSpan) {
        copyPixels(dst, src, begin, end, streamed);
        return;
    }
    int x = begin;
    for (; x + 4 <= end; x += 4)
        storePixels(dst + x, loadPixels(src + x));
    for (; x < end; ++x)
        dst[x] = src[x];
}

} // namespace

void composeRow(const Scene& scene, int y, const SpanList& spans)
{
    uint32_t* dst = scene.outRow(y);
    const uint32_t* oldRow = scene.row(Source::From, y);
    const uint32_t* newRow = scene.row(Source::To, y);
    int cursor = 0;
    for (const Span& span : spans.spans()) {
        // Overlap is trimmed here: with spans [0,10) and [5,20), the second starts at cursor 10,
        // so only [10,20) is copied.
        const int begin = std::max(span.begin, cursor);
        if (span.end <= begin)
            continue;
        copySpan(dst, oldRow, cursor, begin, scene.streamed);
        copySpan(dst, newRow, begin, span.end, scene.streamed);
        cursor = span.end;
    }
    // Whatever follows the last span comes from the old row.
    copySpan(dst, oldRow, cursor, scene.width(), scene.streamed);
}

void selectRow(const Scene& scene, int y, const uint32_t* masks)
{
    uint32_t* dst = scene.outRow(y);
    const uint32_t* oldRow = scene.row(Source::From, y);
    const uint32_t* newRow = scene.row(Source::To, y);
    writePixels(
        dst, 0, scene.width(), scene.streamed,
        [&](int x) { return select(loadPixels(masks + x), loadPixels(newRow + x), loadPixels(oldRow + x)); },
        [&](int x) { return select(masks[x], newRow[x], oldRow[x]); });
}

void copyRow(const Scene& scene, int y, Source source)
{
    uint32_t* dst = scene.outRow(y);
    const uint32_t* src = scene.row(source, y);
    // A missing source row is filled with opaque black.
    if (src)
        copyPixels(dst, src, 0, scene.width(), scene.streamed);
    else
        fillPixels(dst, 0, scene.width(), OpaqueBlack, scene.streamed);
}

Span centredPixels(double centre, double radius, int length)
{
    // A negative, zero or NaN radius gives an empty span.
    if (!(radius > 0))
        return {0, 0};
    const double lo = std::clamp(centre - radius - 0.5, -1.0, static_cast<double>(length));
    const double hi = std::clamp(centre + radius - 0.5, -1.0, static_cast<double>(length));
    // Example with centre 10 and radius 1.5: lo is 8 and hi is 11, giving pixels [9,11); pixels 8
    // and 11 are excluded because their centres lie exactly 1.5 away.
    const int begin = std::clamp(static_cast<int>(std::floor(lo)) + 1, 0, length);
    const int end = std::clamp(static_cast<int>(std::ceil(hi)), 0, length);
    return {begin, std::max(begin, end)};
}

PolygonMask::PolygonMask(const std::vector<PointF>& points)
{
    const size_t n = points.size();
    top_ = bottom_ = n ? points[0].y : 0;
    for (size_t i = 0; i < n; ++i) {
        PointF a = points[i];
        PointF b = points[(i + 1) % n];
        top_ = std::min(top_, a.y);
        bottom_ = std::max(bottom_, a.y);
        // A horizontal edge never strictly crosses a row's centre line.
        if (a.y == b.y)
            continue;
        // Ordering each edge top to bottom lets the half-open test count a shared vertex once.
        if (a.y > b.y)
            std::swap(a, b);
        edges_.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)});
    }
    crossings_.reserve(edges_.size());
}

void PolygonMask::addSpans(int y, SpanList& spans) const
{
    const double yc = y + 0.5;
    if (yc < top_ || yc >= bottom_)
        return;
    crossings_.clear();
    for (const Edge& e : edges_)
        if (e.yTop <= yc && yc < e.yBottom)
            crossings_.push_back(e.xAtTop + (yc - e.yTop) * e.slope);
    // Pairing the sorted crossings implements the even-odd rule.
    std::sort(crossings_.begin(), crossings_.end());
    // A pixel is inside when its centre lies in [left, right) of a pair.
    const double limit = spans.width() + 1.0;
    for (size_t i = 0; i + 1 < crossings_.size(); i += 2) {
        const double left = std::clamp(crossings_[i] - 0.5, -1.0, limit);
        const double right = std::clamp(crossings_[i + 1] - 0.5, -1.0, limit);
        // ceil(x - 0.5) is the first pixel whose centre is at or past x; a crossing at 3.5 gives
        // pixel 3.
        spans.add(static_cast<int>(std::ceil(left)), static_cast<int>(std::ceil(right)));
    }
}

} // namespace transitions
