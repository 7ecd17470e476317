#include "transitions/Families.h"
#include "transitions/Layers.h"

namespace transitions {

namespace {

// How far a picture has travelled: the reached share of the frame on each axis of travel.
int travelX(const Scene& scene, const Params& params) { return params.dx * portion(scene.width(), scene.progress); }
int travelY(const Scene& scene, const Params& params) { return params.dy * portion(scene.height(), scene.progress); }

// An axis of `length` pixels split at the centre line into halves h1 and h2
// (the first takes the smaller half of an odd length), of which n1 and n2
// pixels have travelled at share `t`.
struct Halves {
    int length, h1, h2, n1, n2;
};

Halves splitAtCentre(int length, double t)
{
    const int h1 = length / 2;
    const int h2 = length - h1;
    return {length, h1, h2, portion(h1, t), portion(h2, t)};
}

// The frame cut across the axis a centred effect works on: rows a..b for a
// horizontal band (the effect moves up and down), columns a..b for a vertical one.
struct CentreAxis {
    const Scene& scene;
    bool rows;

    int length() const { return rows ? scene.height() : scene.width(); }
    Rect band(int a, int b) const
    {
        return rows ? Rect{0, a, scene.width(), b} : Rect{a, 0, b, scene.height()};
    }
    void shifted(LayerStack& layers, Source source, int a, int b, int d) const
    {
        layers.shifted(source, band(a, b), rows ? 0 : d, rows ? d : 0);
    }
};

} // namespace

// Both pictures travel: the old one leaves on the far side as the new one follows it in.
void push(const Scene& scene, const Params& params)
{
    const int dx = travelX(scene, params);
    const int dy = travelY(scene, params);
    LayerStack layers(scene);
    layers.shifted(Source::From, scene.whole(), dx, dy);
    layers.shifted(Source::To, scene.whole(), dx - params.dx * scene.width(), dy - params.dy * scene.height());
    layers.paint();
}

// The new picture slides in over the old one, which stays.
void cover(const Scene& scene, const Params& params)
{
    LayerStack layers(scene);
    layers.whole(Source::From);
    layers.shifted(Source::To, scene.whole(), travelX(scene, params) - params.dx * scene.width(),
                   travelY(scene, params) - params.dy * scene.height());
    layers.paint();
}

// The old picture slides away and uncovers the new one, which stays.
void uncover(const Scene& scene, const Params& params)
{
    LayerStack layers(scene);
    layers.whole(Source::To);
    layers.shifted(Source::From, scene.whole(), travelX(scene, params), travelY(scene, params));
    layers.paint();
}

// The new picture comes in as two halves split at the centre line: "in"
// slides them from the outer edges to meet at the centre, "out" lets them
// come out from the centre line and travel to the edges.
void coverCentre(const Scene& scene, const Params& params)
{
    const CentreAxis axis{scene, params.dy != 0};
    const auto [length, h1, h2, n1, n2] = splitAtCentre(axis.length(), scene.progress);
    LayerStack layers(scene);
    layers.whole(Source::From);
    if (params.outward) {
        axis.shifted(layers, Source::To, h1 - n1, h1, h1 - n1);
        axis.shifted(layers, Source::To, h1, h1 + n2, n2 - h2);
    } else {
        axis.shifted(layers, Source::To, 0, n1, n1 - h1);
        axis.shifted(layers, Source::To, length - n2, length, h2 - n2);
    }
    layers.paint();
}

// The old picture splits at the centre line into two halves that slide
// into the centre line ("in") or out over the edges ("out").
void uncoverCentre(const Scene& scene, const Params& params)
{
    const CentreAxis axis{scene, params.dy != 0};
    const auto [length, h1, h2, n1, n2] = splitAtCentre(axis.length(), scene.progress);
    LayerStack layers(scene);
    layers.whole(Source::To);
    if (params.outward) {
        axis.shifted(layers, Source::From, 0, h1 - n1, -n1);
        axis.shifted(layers, Source::From, h1 + n2, length, n2);
    } else {
        axis.shifted(layers, Source::From, n1, h1, n1);
        axis.shifted(layers, Source::From, h1, length - n2, -n2);
    }
    layers.paint();
}

// The new picture's four quadrants slide in from the four corners.
void quadCover(const Scene& scene, const Params&)
{
    const auto [width, w1, w2, x1, x2] = splitAtCentre(scene.width(), scene.progress);
    const auto [height, h1, h2, y1, y2] = splitAtCentre(scene.height(), scene.progress);
    LayerStack layers(scene);
    layers.whole(Source::From);
    layers.shifted(Source::To, {0, 0, x1, y1}, x1 - w1, y1 - h1);
    layers.shifted(Source::To, {width - x2, 0, width, y1}, w2 - x2, y1 - h1);
    layers.shifted(Source::To, {0, height - y2, x1, height}, x1 - w1, h2 - y2);
    layers.shifted(Source::To, {width - x2, height - y2, width, height}, w2 - x2, h2 - y2);
    layers.paint();
}

// The old picture's four quadrants slide out to the four corners.
void quadUncover(const Scene& scene, const Params&)
{
    const auto [width, w1, w2, x1, x2] = splitAtCentre(scene.width(), scene.progress);
    const auto [height, h1, h2, y1, y2] = splitAtCentre(scene.height(), scene.progress);
    LayerStack layers(scene);
    layers.whole(Source::To);
    layers.shifted(Source::From, {0, 0, w1 - x1, h1 - y1}, -x1, -y1);
    layers.shifted(Source::From, {w1 + x2, 0, width, h1 - y1}, x2, -y1);
    layers.shifted(Source::From, {0, h1 + y2, w1 - x1, height}, -x1, y2);
    layers.shifted(Source::From, {w1 + x2, h1 + y2, width, height}, x2, y2);
    layers.paint();
}

} // namespace transitions
