#pragma once

#include <deque>
#include <vector>

#include "transitions/Scene.h"

namespace transitions {

// Moving and scaling effects are a few rectangles of picture stacked on one
// another. The stack paints each output pixel once: row by row it walks the
// layers from the top down and fills only what the layers above left open,
// with whole-span copies where a layer is only shifted and a column table
// where it is scaled or mirrored.
class LayerStack {
public:
    explicit LayerStack(const Scene& scene);

    // Layers are added from the bottom up; each covers the ones before it.
    // Every layer is clipped to the frame and to the pixels its source has.

    // The picture in place over the whole frame.
    void whole(Source source);
    // `area` shows the source pixel (x - dx, y - dy).
    void shifted(Source source, Rect area, int dx, int dy);
    // The source rectangle `src` stretched (nearest pixel) onto `dest`,
    // optionally mirrored, painted only where `dest` meets `clip`.
    void scaled(Source source, Rect dest, Rect src, bool mirrorX = false, bool mirrorY = false);
    void scaled(Source source, Rect dest, Rect src, Rect clip, bool mirrorX, bool mirrorY);
    // `area` shows the source pixel (columns[x], rows[y]); an empty table
    // leaves that axis in place. Tables are indexed by frame coordinate.
    void mapped(Source source, Rect area, std::vector<int> columns, std::vector<int> rows);

    void paint() const;

private:
    // A stretch of a column table that is a plain shift, painted by copying.
    struct CopyRun {
        int begin, end, shift;
    };
    struct AxisMap {
        int shift = 0;              // source = destination + shift ...
        const int* table = nullptr; // ... unless a table gives it
        const std::vector<CopyRun>* runs = nullptr;
        int at(int d) const { return table ? table[d] : d + shift; }
    };
    struct Layer {
        Source source;
        Rect area;
        AxisMap columns, rows;
    };

    AxisMap stretch(int d0, int d1, int s0, int s1, int c0, int c1, bool mirror, int length);
    const int* keep(std::vector<int> table);
    AxisMap columnMap(std::vector<int> table, int begin, int end);
    void add(const Layer& layer);
    void paintPiece(const Layer& layer, const uint32_t* src, uint32_t* dst, int x0, int x1) const;

    static constexpr int MaxLayers = 16;
    const Scene& scene_;
    std::vector<Layer> layers_;
    std::deque<std::vector<int>> tables_;
    std::deque<std::vector<CopyRun>> runs_;
};

} // namespace transitions
