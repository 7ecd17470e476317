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
uint32_t dim(uint32_t c, uint32_t level)
{
    const uint32_t redBlue = (((c & 0x00FF00FFu) * level) >> 8) & 0x00FF00FFu;
    const uint32_t green = (((c & 0x0000FF00u) * level) >> 8) & 0x0000FF00u;
    return (c & 0xFF000000u) | redBlue | green;
}

// The same four pixels at a time, each channel in a 16-bit lane (255 * 256 fits):
// 32-bit lanes would need a multiply the base instruction set lacks.
Pixels4 dim(Pixels4 c, uint32_t level)
{
#if defined(__SSE2__)
    const __m128i pixels = reinterpret_cast<__m128i>(c);
    const __m128i zero = _mm_setzero_si128();
    const __m128i factor = _mm_set1_epi16(static_cast<short>(level));
    const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), factor), 8);
    const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), factor), 8);
    const Pixels4 dimmed = reinterpret_cast<Pixels4>(_mm_packus_epi16(low, high));
    return (c & 0xFF000000u) | (dimmed & 0x00FFFFFFu);
#else
    const Pixels4 redBlue = (((c & 0x00FF00FFu) * level) >> 8) & 0x00FF00FFu;
    const Pixels4 green = (((c & 0x0000FF00u) * level) >> 8) & 0x0000FF00u;
    return (c & 0xFF000000u) | redBlue | green;
#endif
}

void dimFrame(const Scene& scene, Source source, uint32_t level)
{
    const int width = scene.width();
    for (int y = scene.firstRow(); y < scene.endRow(); ++y) {
        uint32_t* dst = scene.outRow(y);
        const uint32_t* src = scene.row(source, y);
        writePixels(
            dst, 0, width, scene.streamed, [&](int x) { return dim(loadPixels(src + x), level); },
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
