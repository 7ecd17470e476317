/*
 * Helpers that compare rendered pixels with expected colours and count matching pixels inside a
 * rectangle, with a darkness test and a point-plus-colour probe.
 */
#pragma once

#include <functional>

#include <QImage>
#include <QRect>

#include "MetafileBuilder.h"

// Pixel checks shared by the metafile tests.
namespace metafiletest {

// Compares each channel on its own and ignores alpha; with the default 48, a red of 200 is not
// near 255.
inline bool isNear(QRgb pixel, const QColor& expected, int tolerance = 48)
{
    return qAbs(qRed(pixel) - expected.red()) <= tolerance && qAbs(qGreen(pixel) - expected.green()) <= tolerance
        && qAbs(qBlue(pixel) - expected.blue()) <= tolerance;
}

inline int countPixels(const QImage& image, QRect area, const std::function<bool(QRgb)>& matches)
{
    int count = 0;
    // Clipping to the image keeps every pixel() call in bounds, so an area wholly outside counts
    // zero.
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += matches(image.pixel(x, y)) ? 1 : 0;
    return count;
}

inline bool isDark(QRgb p)
{
    return qGray(p) < 128;
}

struct Probe {
    QPoint at;
    QColor expected;
};

} // namespace metafiletest
