#pragma once

#include <vector>

#include "transitions/Scene.h"

// Reveal effects show the new picture on a set of spans per row and the old
// one elsewhere: the families say where, one row at a time, and the row is
// then put together from whole-span copies.
namespace transitions {

struct Span {
    int begin = 0, end = 0;
};

// The spans of one row, added in ascending order of their start; they may
// touch or overlap and are clipped to the row.
class SpanList {
public:
    explicit SpanList(int width) : width_(width) { spans_.reserve(64); }

    void clear() { spans_.clear(); }
    void add(int begin, int end);
    void add(Span span) { add(span.begin, span.end); }
    void addAll() { add(0, width_); }
    int width() const { return width_; }
    const std::vector<Span>& spans() const { return spans_; }

private:
    int width_;
    std::vector<Span> spans_;
};

// Row y: the new picture on `spans`, the old one elsewhere.
void composeRow(const Scene& scene, int y, const SpanList& spans);

template <typename RowSpans>
void revealSpans(const Scene& scene, RowSpans&& spansOfRow)
{
    SpanList spans(scene.width());
    for (int y = scene.firstRow(); y < scene.endRow(); ++y) {
        spans.clear();
        spansOfRow(y, spans);
        composeRow(scene, y, spans);
    }
}

// Row y: the new picture where masks[x] is all ones, the old where it is zero.
void selectRow(const Scene& scene, int y, const uint32_t* masks);

// Row y copied whole from one picture (black has no pixels and is filled).
void copyRow(const Scene& scene, int y, Source source);

// The pixels of an axis of `length` whose centres lie strictly within
// `radius` of `centre`.
Span centredPixels(double centre, double radius, int length);

struct PointF {
    double x = 0, y = 0;
};

// A closed polygon in frame coordinates, filled by the even-odd rule at pixel
// centres, row by row from its edges' crossings.
class PolygonMask {
public:
    explicit PolygonMask(const std::vector<PointF>& points);
    void addSpans(int y, SpanList& spans) const;

private:
    struct Edge {
        double yTop, yBottom, xAtTop, slope;
    };
    std::vector<Edge> edges_;
    double top_ = 0, bottom_ = 0;
    mutable std::vector<double> crossings_;
};

} // namespace transitions
