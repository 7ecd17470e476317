#include "transitions/PanZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "transitions/PixelBlocks.h"
#include "transitions/TransitionRenderer.h"

namespace slides {
namespace {

constexpr double WideRowShare = 0.3;  // a wide picture keeps its upper part in view
constexpr double TallStartShare = 0.6; // a tall picture starts this far down its spare height

// The two pixels mixed by `weight` of 256 for the second; alpha is kept from the mix too.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t weight)
{
    const uint32_t keep = 256 - weight;
    const uint32_t rb = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
    const uint32_t ag = (((a >> 8) & 0xFF00FFu) * keep + ((b >> 8) & 0xFF00FFu) * weight) & 0xFF00FF00u;
    return rb | ag;
}

// The same for four pixels at once.
inline transitions::Pixels4 mix4(transitions::Pixels4 a, transitions::Pixels4 b, uint32_t weight)
{
    using transitions::Pixels4;
    const Pixels4 keep = Pixels4{} + (256 - weight), share = Pixels4{} + weight, mask = Pixels4{} + 0xFF00FFu;
    const Pixels4 rb = (((a & mask) * keep + (b & mask) * share) >> 8) & mask;
    const Pixels4 ag = (((a >> 8) & mask) * keep + ((b >> 8) & mask) * share) & ~mask;
    return rb | ag;
}

double eased(double share)
{
    const double t = std::clamp(share, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

double panZoomScale(int amountPercent, qint64 moveMs)
{
    if (amountPercent <= 0 || moveMs <= 0)
        return 1.0;
    const double unhurried = MaxTravelPerSecond * double(moveMs) / 1000.0;
    return 1.0 + std::min(std::min(amountPercent, 100) / 100.0, unhurried);
}

PanMove::PanMove(QSize view, double scale, qint64 moveMs, bool backwards)
    : view_(view), enlarged_(qRound(view.width() * scale), qRound(view.height() * scale)), durationMs_(moveMs)
{
    enlarged_ = enlarged_.expandedTo(view_);
    const double spareX = enlarged_.width() - view_.width();
    const double spareY = enlarged_.height() - view_.height();
    if (view.width() >= view.height()) {
        const double row = std::round(spareY * WideRowShare);
        from_ = QPointF(0, row);
        to_ = QPointF(spareX, row);
    } else {
        const double column = std::round(spareX / 2);
        from_ = QPointF(column, std::round(spareY * TallStartShare));
        to_ = QPointF(column, 0);
    }
    if (backwards && view.width() >= view.height())
        std::swap(from_, to_);
}

QPointF PanMove::topLeftAt(qint64 elapsedMs) const
{
    if (durationMs_ <= 0)
        return to_;
    const double share = eased(double(elapsedMs) / double(durationMs_));
    return from_ + (to_ - from_) * share;
}

void drawPanned(transitions::FrameView enlarged, QPointF topLeft, transitions::Frame out, bool largeFrame)
{
    if (!enlarged.pixels || !out.pixels || enlarged.width < 1 || enlarged.height < 1)
        return;
    const int maxX = std::max(0, enlarged.width - out.width), maxY = std::max(0, enlarged.height - out.height);
    const double x = std::clamp(topLeft.x(), 0.0, double(maxX)), y = std::clamp(topLeft.y(), 0.0, double(maxY));
    const int left = int(x), top = int(y);
    // One axis moves at a time; a fraction on the other is rounded away. Frames larger than the
    // caches (4K) move by whole pixels: their pixels are small enough for that to look smooth,
    // and the mixing would take them past a frame's time on one core.
    const bool streamed = largeFrame || (long long)out.width * out.height >= transitions::StreamedFramePixels;
    const uint32_t fractionX = !streamed && left < maxX ? uint32_t((x - left) * 256) : 0;
    const uint32_t fractionY = !streamed && fractionX == 0 && top < maxY ? uint32_t((y - top) * 256) : 0;
    const int width = std::min(out.width, enlarged.width - left);
    for (int row = 0; row < out.height; ++row) {
        const int sourceRow = std::min(top + row, enlarged.height - 1);
        const uint32_t* a = enlarged.pixels + qsizetype(sourceRow) * enlarged.stride + left;
        uint32_t* dst = out.pixels + qsizetype(row) * out.stride;
        if (fractionX) {
            transitions::writePixels(
                dst, 0, width, streamed,
                [a, fractionX](int x) { return mix4(transitions::loadPixels(a + x), transitions::loadPixels(a + x + 1), fractionX); },
                [a, fractionX](int x) { return mix(a[x], a[x + 1], fractionX); });
        } else if (fractionY) {
            const uint32_t* b = a + (sourceRow + 1 < enlarged.height ? enlarged.stride : 0);
            transitions::writePixels(
                dst, 0, width, streamed,
                [a, b, fractionY](int x) { return mix4(transitions::loadPixels(a + x), transitions::loadPixels(b + x), fractionY); },
                [a, b, fractionY](int x) { return mix(a[x], b[x], fractionY); });
        } else {
            transitions::copyPixels(dst, a, 0, width, streamed);
        }
    }
    if (streamed)
        transitions::streamFence();
}

} // namespace slides
