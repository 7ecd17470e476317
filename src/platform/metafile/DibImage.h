#pragma once

#include <QImage>
#include <QRectF>

#include "platform/metafile/ByteView.h"

namespace metafile {

// Whether a DIB's colour table holds RGB colours or 16-bit indices into the
// logical palette (which a played-back metafile rarely defines; those
// indices are shown as greys).
enum class DibColors { Rgb, PaletteIndices };

// The colour-usage field of the DIB records: 1 (DIB_PAL_COLORS) means palette indices.
inline DibColors dibColorsOf(quint32 usage)
{
    return usage == 1 ? DibColors::PaletteIndices : DibColors::Rgb;
}

// Bitmaps larger than this are refused before anything is allocated.
constexpr int MaxDibSide = 32767;
constexpr qint64 MaxDibPixels = 50'000'000;

// Decodes a device-independent bitmap: `info` holds the BITMAPINFO (header,
// colour masks, colour table) and `bits` the pixels. Uncompressed 1/4/8/16/24/32
// bits per pixel, RLE4/RLE8 and embedded JPEG/PNG are understood. The image is
// top-down, RGB32, or ARGB32_Premultiplied when `keepAlpha` is set (32-bit
// pixels then carry premultiplied alpha) or the bitmap is run-length encoded
// (pixels the runs skip stay transparent).
// Returns a null image when the header is not understood, the bitmap is too
// large, or `bits` holds fewer bytes than the header promises.
QImage decodeDib(ByteView info, ByteView bits, DibColors colors, bool keepAlpha = false);

// DIB functions measure their source rectangle from the bottom of a bitmap
// stored bottom row first; this gives `source` measured from the top of the
// image decodeDib made of it.
QRectF dibSourceRect(ByteView info, const QImage& image, const QRectF& source);

// A packed DIB: the BITMAPINFO directly followed by the pixels.
QImage decodePackedDib(ByteView packed, DibColors colors);

} // namespace metafile
