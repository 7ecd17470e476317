#include "transitions/PanZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

void drawPanned(transitions::FrameView enlarged, QPointF topLeft, transitions::Frame out)
{
    if (!enlarged.pixels || !out.pixels || enlarged.width < 1 || enlarged.height < 1)
        return;
    const int maxX = std::max(0, enlarged.width - out.width), maxY = std::max(0, enlarged.height - out.height);
    const double x = std::clamp(topLeft.x(), 0.0, double(maxX)), y = std::clamp(topLeft.y(), 0.0, double(maxY));
    const int left = int(x), top = int(y);
    // One axis moves at a time; a fraction on the other is rounded away.
    const uint32_t fractionX = left < maxX ? uint32_t((x - left) * 256) : 0;
    const uint32_t fractionY = fractionX == 0 && top < maxY ? uint32_t((y - top) * 256) : 0;
    const int width = std::min(out.width, enlarged.width - left);
    for (int row = 0; row < out.height; ++row) {
        const int sourceRow = std::min(top + row, enlarged.height - 1);
        const uint32_t* a = enlarged.pixels + qsizetype(sourceRow) * enlarged.stride + left;
        uint32_t* dst = out.pixels + qsizetype(row) * out.stride;
        if (fractionX) {
            for (int i = 0; i < width; ++i)
                dst[i] = mix(a[i], a[i + 1], fractionX);
        } else if (fractionY) {
            const uint32_t* b = a + (sourceRow + 1 < enlarged.height ? enlarged.stride : 0);
            for (int i = 0; i < width; ++i)
                dst[i] = mix(a[i], b[i], fractionY);
        } else {
            std::copy(a, a + width, dst);
        }
    }
}

} // namespace slides
