#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace pictures {

// Truevision pictures (.tga, .afi, .vst), plain or run-length encoded:
// colour-mapped (8- or 16-bit indices into a 15-, 16-, 24- or 32-bit colour
// map), true colour (15, 16, 24 or 32 bits) and 8-bit greyscale, from any of
// the four origin corners. Alpha is kept when the header declares attribute
// bits, unless every pixel's alpha is zero (writers that ignore alpha leave it
// so). Indices outside the colour map come out black.
// Returns a null image and the reason in `*error` for anything else, a
// truncated file or dimensions over the limits of PictureLimits.h.
QImage decodeTga(QByteArrayView bytes, QString* error);

} // namespace pictures
