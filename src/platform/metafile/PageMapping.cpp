#include "platform/metafile/PageMapping.h"

#include <algorithm>
#include <cmath>

namespace metafile {

namespace {

// Logical units per millimetre of the fixed modes.
double unitsPerMm(int mode)
{
    switch (mode) {
    case MM_LOMETRIC: return 10.0;
    case MM_HIMETRIC: return 100.0;
    case MM_LOENGLISH: return 100.0 / 25.4;
    case MM_HIENGLISH: return 1000.0 / 25.4;
    case MM_TWIPS: return 1440.0 / 25.4;
    default: return 0;
    }
}

} // namespace

PageMapping::PageMapping(QSizeF devicePixelsPerMm, int mode) : pixelsPerMm_(devicePixelsPerMm)
{
    setMode(mode);
}

void PageMapping::setMode(int mode)
{
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return;
    mode_ = mode;
    if (mode == MM_TEXT) {
        windowExt_ = viewportExt_ = QSizeF(1, 1);
    } else if (const double units = unitsPerMm(mode); units > 0) {
        // The fixed modes: y grows upwards, as on paper.
        windowExt_ = QSizeF(units * 1000, units * 1000);
        viewportExt_ = QSizeF(pixelsPerMm_.width() * 1000, -pixelsPerMm_.height() * 1000);
    }
    // Switching to the isotropic or anisotropic mode keeps the extents in force.
}

// Extents outside this range would make the mapping overflow or collapse.
bool PageMapping::usable(QSizeF ext)
{
    const auto inRange = [](double v) { return std::abs(v) >= 1e-6 && std::abs(v) <= 1e9; };
    return inRange(ext.width()) && inRange(ext.height());
}

void PageMapping::setWindowExt(QSizeF ext)
{
    if (extentsAreFree() && usable(ext))
        windowExt_ = ext;
}

void PageMapping::setViewportExt(QSizeF ext)
{
    if (extentsAreFree() && usable(ext))
        viewportExt_ = ext;
}

void PageMapping::scaleWindowExt(double xNum, double xDenom, double yNum, double yDenom)
{
    if (xDenom != 0 && yDenom != 0)
        setWindowExt(QSizeF(windowExt_.width() * xNum / xDenom, windowExt_.height() * yNum / yDenom));
}

void PageMapping::scaleViewportExt(double xNum, double xDenom, double yNum, double yDenom)
{
    if (xDenom != 0 && yDenom != 0)
        setViewportExt(QSizeF(viewportExt_.width() * xNum / xDenom, viewportExt_.height() * yNum / yDenom));
}

QTransform PageMapping::pageToDevice() const
{
    double sx = viewportExt_.width() / windowExt_.width();
    double sy = viewportExt_.height() / windowExt_.height();
    if (mode_ == MM_ISOTROPIC) {
        // One logical unit is as long on both axes; the shorter scale wins.
        const double s = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(s, sx);
        sy = std::copysign(s, sy);
    }
    // device = (logical - windowOrg) * scale + viewportOrg
    return QTransform(sx, 0, 0, sy, viewportOrg_.x() - windowOrg_.x() * sx,
                      viewportOrg_.y() - windowOrg_.y() * sy);
}

} // namespace metafile
