#include <cmath>

#include "transitions/Families.h"
#include "transitions/PixelBlocks.h"
#include "transitions/Spans.h"

namespace transitions {

namespace {

void copyFrame(const Scene& scene, Source source)
{
    for (int y = scene.firstRow(); y < scene.endRow(); ++y)
        copyRow(scene, y, source);
}

// The picture's colour channels times level/256; alpha is kept, so an opaque
// picture fades to opaque black.
template <typename Pixel>
Pixel dim(Pixel c, uint32_t level)
{
    const Pixel redBlue = (((c & 0x00FF00FFu) * level) >> 8) & 0x00FF00FFu;
    const Pixel green = (((c & 0x0000FF00u) * level) >> 8) & 0x0000FF00u;
    return (c & 0xFF000000u) | redBlue | green;
}

void dimFrame(const Scene& scene, Source source, uint32_t level)
{
    const int width = scene.width();
    for (int y = scene.firstRow(); y < scene.endRow(); ++y) {
        uint32_t* dst = scene.outRow(y);
        const uint32_t* src = scene.row(source, y);
        // Streamed stores measured twice as slow here: the fade keeps its lines in the caches.
        writePixels(
            dst, 0, width, false, [&](int x) { return dim(loadPixels(src + x), level); },
            [&](int x) { return dim(src[x], level); });
    }
}

} // namespace

// The new picture at once.
void none(const Scene& scene, const Params&)
{
    copyFrame(scene, Source::To);
}

// The old picture for the first half, the new one from half way.
void cut(const Scene& scene, const Params&)
{
    copyFrame(scene, scene.progress < 0.5 ? Source::From : Source::To);
}

// The old picture, black, and the new picture, a third of the time each.
void cutThroughBlack(const Scene& scene, const Params&)
{
    const double p = scene.progress;
    copyFrame(scene, p < 1.0 / 3 ? Source::From : p < 2.0 / 3 ? Source::Black : Source::To);
}

// The old picture darkens to black by half way, then the new one brightens out of black.
void fadeThroughBlack(const Scene& scene, const Params&)
{
    const double p = scene.progress;
    const bool leaving = p <= 0.5;
    const double brightness = leaving ? 1 - 2 * p : 2 * p - 1;
    dimFrame(scene, leaving ? Source::From : Source::To, static_cast<uint32_t>(std::lround(brightness * 256)));
}

} // namespace transitions
