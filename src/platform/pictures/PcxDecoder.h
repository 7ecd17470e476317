#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace pictures {

// ZSoft PC Paintbrush pictures (.pcx, .pcc), RLE-compressed or plain:
// - 1 bit in 1 plane: monochrome (0 black, 1 white);
// - 1 bit in 2 to 4 planes: up to 16 colours from the header palette (EGA);
// - 2 or 4 bits packed in 1 plane: 4 or 16 colours from the header palette;
// - 8 bits in 1 plane: 256 colours from the palette that follows the picture
//   data (marker 0x0C; grey levels when it is missing);
// - 8 bits in 3 planes: 24-bit colour; in 4 planes the fourth is alpha.
// Returns a null image and the reason in `*error` for anything else, a
// truncated file or dimensions over the limits of PictureLimits.h.
QImage decodePcx(QByteArrayView bytes, QString* error);

} // namespace pictures
