/*
 * Turns record fields into drawing-object specs: brushes from logical-brush fields and pattern
 * bitmaps, stock objects by index, and a region's rectangle list. selectIntoState copies a
 * selected pen, brush or font into the DC state.
 */
#include "platform/metafile/GdiRecordFields.h"

namespace metafile {

namespace {

enum StockObject : quint32 {
    WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4, NULL_BRUSH = 5,
    WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, OEM_FIXED_FONT = 10, ANSI_FIXED_FONT = 11,
    ANSI_VAR_FONT = 12, SYSTEM_FONT = 13, DEVICE_DEFAULT_FONT = 14, DEFAULT_PALETTE = 15,
    SYSTEM_FIXED_FONT = 16, DEFAULT_GUI_FONT = 17, DC_BRUSH = 18, DC_PEN = 19,
};

BrushSpec solidBrush(const QColor& color)
{
    BrushSpec brush;
    brush.color = color;
    return brush;
}

PenSpec solidPen(const QColor& color, quint32 style = penstyle::Solid)
{
    PenSpec pen;
    pen.color = color;
    pen.style = style;
    return pen;
}

FontSpec stockFont(bool fixedPitch)
{
    FontSpec font;
    if (fixedPitch)
        font.face = QStringLiteral("Courier New");
    return font;
}

} // namespace

BrushSpec brushFromLogBrush(quint32 style, const QColor& color, quint32 hatch)
{
    // Every style other than Null and Hatched stays a solid brush in the given colour.
    BrushSpec brush = solidBrush(color);
    if (style == brushstyle::Null) {
        brush.kind = BrushSpec::Kind::Null;
    } else if (style == brushstyle::Hatched) {
        brush.kind = BrushSpec::Kind::Hatched;
        brush.hatch = hatch;
    }
    return brush;
}

BrushSpec patternBrush(const QImage& pattern)
{
    BrushSpec brush = solidBrush(QColor(128, 128, 128));
    brush.kind = BrushSpec::Kind::Pattern;
    // A pattern larger than MaxPatternSide on either side is cropped to its top-left part, at most
    // MaxPatternSide square.
    const bool tooLarge = pattern.width() > MaxPatternSide || pattern.height() > MaxPatternSide;
    brush.pattern = tooLarge ? pattern.copy(0, 0, qMin(pattern.width(), MaxPatternSide),
                                            qMin(pattern.height(), MaxPatternSide))
                             : pattern;
    return brush;
}

// Unknown indices give no object, so the caller decides what happens.
std::optional<GdiObject> stockObject(quint32 index)
{
    switch (index) {
    case WHITE_BRUSH: return solidBrush(Qt::white);
    case LTGRAY_BRUSH: return solidBrush(QColor(192, 192, 192));
    case GRAY_BRUSH: return solidBrush(QColor(128, 128, 128));
    case DKGRAY_BRUSH: return solidBrush(QColor(64, 64, 64));
    case BLACK_BRUSH: return solidBrush(Qt::black);
    case NULL_BRUSH: return brushFromLogBrush(brushstyle::Null, Qt::black, 0);
    case WHITE_PEN: return solidPen(Qt::white);
    case BLACK_PEN: return solidPen(Qt::black);
    case NULL_PEN: return solidPen(Qt::black, penstyle::Null);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return stockFont(true);
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT: return stockFont(false);
    // The palette takes an object but changes no drawing state.
    case DEFAULT_PALETTE: return OtherObject{};
    // DC_BRUSH and DC_PEN always give a white brush and a black pen here.
    case DC_BRUSH: return solidBrush(Qt::white);
    case DC_PEN: return solidPen(Qt::black);
    default: return std::nullopt;
    }
}

void selectIntoState(const GdiObject& object, DcState& state)
{
    // Only pens, brushes and fonts change the state; selecting a region or other object leaves it
    // as it was.
    if (const auto* pen = std::get_if<PenSpec>(&object))
        state.pen = *pen;
    else if (const auto* brush = std::get_if<BrushSpec>(&object))
        state.brush = *brush;
    else if (const auto* font = std::get_if<FontSpec>(&object))
        state.font = *font;
}

std::optional<QList<QRectF>> readRegionData(ByteView data)
{
    constexpr qint64 HeaderSize = 32;
    constexpr quint32 RDH_RECTANGLES = 1;
    // The 32-byte header must be present, and its type field at offset 4 must name the rectangle
    // form.
    if (!data.fits(0, HeaderSize) || data.u32(4) != RDH_RECTANGLES)
        return std::nullopt;
    // The header size at offset 0 is honoured when larger but never taken below 32, so rectangles
    // are never read from inside the fixed header.
    const qint64 headerSize = qMax<qint64>(HeaderSize, data.u32(0));
    const qint64 count = data.u32(8);
    // Each rectangle is 16 bytes. The whole list is checked to fit before reserving space, so a
    // huge count from offset 8 is rejected rather than allocated.
    if (!data.fits(headerSize, count * 16))
        return std::nullopt;
    QList<QRectF> rects;
    rects.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = headerSize + i * 16;
        // Each rectangle is four 32-bit values read as two corners, left-top and right-bottom.
        // Values 0, 0, 10, 5 give a rect 10 wide and 5 high.
        rects.append(QRectF(QPointF(data.i32(at), data.i32(at + 4)), QPointF(data.i32(at + 8), data.i32(at + 12))));
    }
    return rects;
}

} // namespace metafile
