#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "transitions/Frame.h"

// What the effect families share: the frame being drawn, the table's
// parameters, and the small geometry every family speaks in.
namespace transitions {

class EffectCache;

enum class Source : uint8_t { From, To, Black };

constexpr uint32_t OpaqueBlack = 0xFF000000u;

struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    Rect intersected(const Rect& o) const;
    Rect translated(int dx, int dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
};

// One frame of one transition: `from` is the old picture, `to` the new one.
// The families see a progress strictly between 0 and 1; the ends are the
// pictures themselves and never reach them.
struct Scene {
    FrameView from;
    FrameView to;
    Frame out;
    double progress = 0;
    int blockSize = 8;
    EffectCache* cache = nullptr;
    // The rows this call draws, from bandBegin up to bandEnd: the whole frame
    // unless its rows are shared among threads. The geometry is always the
    // whole frame's, so a band holds the same pixels as in a whole frame.
    int bandBegin = 0;
    int bandEnd = -1; // -1: to the last row
    // The frame is larger than the caches: its rows are written past them (PixelBlocks.h).
    bool streamed = false;

    // Blinds, skips, saw teeth and spiral squares measure four effect sizes.
    int stripe() const { return 4 * blockSize; }
    int width() const { return out.width; }
    int height() const { return out.height; }
    Rect whole() const { return {0, 0, out.width, out.height}; }
    int firstRow() const { return bandBegin; }
    int endRow() const { return bandEnd < 0 ? out.height : bandEnd; }
    uint32_t* outRow(int y) const { return out.pixels + static_cast<size_t>(y) * static_cast<size_t>(out.stride); }
    const uint32_t* row(Source source, int y) const;
};

// The parameters a table row gives its family.
struct Params {
    int dx = 0, dy = 0;    // direction of travel per axis (-1, 0, 1); for centred effects 1 marks an axis that changes
    bool centred = false;  // the effect works about the frame's centre lines instead of travelling
    bool outward = false;  // "out" of an in/out pair
    int variant = 0;       // picks a shape or pattern inside a family
};

// The whole pixels that a share `t` (0..1) of `length` makes, rounded.
int portion(int length, double t);

// How many cells of `cell` pixels cover `length`, the last one cut short.
inline int cellsAlong(int length, int cell) { return (length + cell - 1) / cell; }

// How many of `count` ranked cells show at share `t`.
inline uint32_t shownCount(int count, double t) { return static_cast<uint32_t>(std::lround(t * count)); }

// A w x h rectangle placed by anchors counted in halves of the free room:
// 0 at the left or top, 1 centred, 2 at the right or bottom. Whole-number
// halves keep a growing centred rectangle nested in its next size.
Rect anchoredRect(int frameW, int frameH, int w, int h, int halvesX, int halvesY);

// Anchors of the side an effect starts from (behind its travel) and of the side it travels to.
inline int startHalves(int d) { return d > 0 ? 0 : d < 0 ? 2 : 1; }
inline int endHalves(int d) { return d > 0 ? 2 : d < 0 ? 0 : 1; }

// The rectangle that a travelling or centred effect has reached at share `t`:
// full length on axes that do not change, `t` of the length on those that do,
// anchored at the start side (`atStart`) or at the side the travel goes to.
Rect reachedRect(const Scene& scene, const Params& params, double t, bool atStart);

} // namespace transitions
