#pragma once

#include <QColor>

#include "platform/metafile/ByteView.h"
#include "platform/metafile/GdiCanvas.h"
#include "platform/metafile/GdiObjects.h"

// Field layouts and objects both metafile formats share.
namespace metafile {

// A COLORREF: red, green, blue, then a byte that only matters for palettes.
inline QColor colorRefAt(ByteView bytes, qint64 offset)
{
    return QColor(bytes.u8(offset), bytes.u8(offset + 1), bytes.u8(offset + 2));
}

namespace brushstyle {
constexpr quint32 Solid = 0, Null = 1, Hatched = 2, Pattern = 3, DibPattern = 5, DibPatternPt = 6;
} // namespace brushstyle

// A LOGBRUSH; pattern styles without their bitmap become solid brushes of the colour.
BrushSpec brushFromLogBrush(quint32 style, const QColor& color, quint32 hatch);

// Pattern bitmaps are cut to their top-left corner of at most this many pixels a side.
constexpr int MaxPatternSide = 256;

// A brush of the pattern bitmap a create record gives; grey when the bitmap could not be read.
BrushSpec patternBrush(const QImage& pattern);

// The object a stock-object index names (EMF: index with the high bit set).
std::optional<GdiObject> stockObject(quint32 index);

// Selecting an object into the device context; regions and palettes change nothing.
void selectIntoState(const GdiObject& object, DcState& state);

// RGNDATA: a 32-byte header with the rectangle count, then RECTL rectangles.
// Returns nothing when the header is not a rectangle list or the rectangles do not fit.
std::optional<QList<QRectF>> readRegionData(ByteView data);

} // namespace metafile
