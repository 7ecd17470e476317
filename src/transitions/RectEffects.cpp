#include "transitions/Families.h"
#include "transitions/Layers.h"

namespace transitions {

// The new picture, in place, on a rectangle growing from the start side or
// corner ("Wipe down", "Wipe rect left down") or from the centre ("Wipe
// center horizontal out", "Box out").
void revealRect(const Scene& scene, const Params& params)
{
    LayerStack layers(scene);
    layers.whole(Source::From);
    layers.shifted(Source::To, reachedRect(scene, params, scene.progress, true), 0, 0);
    layers.paint();
}

// The old picture, in place, on a rectangle shrinking to the side or corner
// of travel ("Crop left down" keeps the old picture's bottom-left part) or to
// the centre ("Wipe center horizontal in", "Box in").
void keepRect(const Scene& scene, const Params& params)
{
    LayerStack layers(scene);
    layers.whole(Source::To);
    layers.shifted(Source::From, reachedRect(scene, params, 1 - scene.progress, false), 0, 0);
    layers.paint();
}

// The whole new picture scaled into a rectangle growing from the start side,
// corner or centre: "Expand" on both axes, "Unsquash" on one.
void scaleIn(const Scene& scene, const Params& params)
{
    LayerStack layers(scene);
    layers.whole(Source::From);
    layers.scaled(Source::To, reachedRect(scene, params, scene.progress, true), scene.whole());
    layers.paint();
}

// The whole old picture scaled into a rectangle shrinking to the side,
// corner or centre of travel: "Shrink" on both axes, "Squash" on one.
void scaleOut(const Scene& scene, const Params& params)
{
    LayerStack layers(scene);
    layers.whole(Source::To);
    layers.scaled(Source::From, reachedRect(scene, params, 1 - scene.progress, false), scene.whole());
    layers.paint();
}

namespace {

constexpr double ZoomFactor = 1.0; // how much larger the leaving picture grows

// The part of the frame that, enlarged `factor` times about the anchor, fills the frame.
Rect zoomedPart(const Scene& scene, int hx, int hy, double factor)
{
    return anchoredRect(scene.width(), scene.height(), portion(scene.width(), 1 / factor),
                        portion(scene.height(), 1 / factor), hx, hy);
}

} // namespace

// Both pictures scale about one point, as a camera moving through them.
// "Zoom in" and the directional zooms: the old picture grows out of the frame
// about the start point (the centre, or the side or corner the travel starts
// from) while the new one grows from that point to fill the frame.
// "Zoom out": the old picture shrinks into the centre while the new one,
// seen enlarged at first, settles to its own size.
void zoom(const Scene& scene, const Params& params)
{
    const double p = scene.progress;
    const int hx = params.centred ? 1 : startHalves(params.dx);
    const int hy = params.centred ? 1 : startHalves(params.dy);
    LayerStack layers(scene);
    if (params.outward) {
        layers.scaled(Source::To, scene.whole(), zoomedPart(scene, hx, hy, 1 + ZoomFactor * (1 - p)));
        layers.scaled(Source::From, zoomedPart(scene, hx, hy, 1 / (1 - p)), scene.whole());
    } else {
        layers.scaled(Source::From, scene.whole(), zoomedPart(scene, hx, hy, 1 + ZoomFactor * p));
        layers.scaled(Source::To, zoomedPart(scene, hx, hy, 1 / p), scene.whole());
    }
    layers.paint();
}

} // namespace transitions
