/*
 * Geometry shared by the effect families: reading a source picture's rows, rounding a share of a
 * length into pixels, and placing rectangles by half-step anchors.
 */
#include "transitions/Scene.h"

#include <algorithm>
#include <cmath>

namespace transitions {

Rect Rect::intersected(const Rect& o) const
{
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

const uint32_t* Scene::row(Source source, int y) const
{
    switch (source) {
    case Source::From:
        // Offsets are computed in size_t so large frames cannot overflow int.
        return from.pixels + static_cast<size_t>(y) * static_cast<size_t>(from.stride);
    case Source::To:
        return to.pixels + static_cast<size_t>(y) * static_cast<size_t>(to.stride);
    case Source::Black:
        break;
    }
    // Black has no pixels, so callers get null for it.
    return nullptr;
}

int portion(int length, double t)
{
    const long n = std::lround(t * length);
    // The clamp keeps the result within 0..length even when t is outside 0..1; length 101 at t 0.5
    // gives lround(50.5) = 51.
    return static_cast<int>(std::clamp<long>(n, 0, length));
}

Rect anchoredRect(int frameW, int frameH, int w, int h, int halvesX, int halvesY)
{
    // Integer division rounds the centred offset down: frame 101, width 50, halves 1 gives x0 = 51
    // / 2 = 25.
    const int x0 = halvesX * (frameW - w) / 2;
    const int y0 = halvesY * (frameH - h) / 2;
    return {x0, y0, x0 + w, y0 + h};
}

Rect reachedRect(const Scene& scene, const Params& params, double t, bool atStart)
{
    const int w = params.dx != 0 ? portion(scene.width(), t) : scene.width();
    const int h = params.dy != 0 ? portion(scene.height(), t) : scene.height();
    // Centred effects ignore the direction and anchor both axes at the middle.
    if (params.centred)
        return anchoredRect(scene.width(), scene.height(), w, h, 1, 1);
    const int hx = atStart ? startHalves(params.dx) : endHalves(params.dx);
    const int hy = atStart ? startHalves(params.dy) : endHalves(params.dy);
    return anchoredRect(scene.width(), scene.height(), w, h, hx, hy);
}

} // namespace transitions
