/*
 * Carries out the canvas's raster operations: bitmap transfers under a ternary raster operation,
 * raster operations that use no source bitmap, brush fills of region rectangles, and single-pixel
 * writes. Each maps its logical coordinates through logicalToOutput and charges the drawing's
 * output bounds against the work budget before it changes any painter state. Each sets the painter
 * transform, composition mode and antialiasing hint itself rather than relying on what earlier
 * drawing left. bitmap hands any operation whose result does not depend on the source to
 * patternBlit, and both put the composition mode back to SourceOver when they finish.
 */
#include <cmath>

#include "platform/metafile/GdiCanvas.h"
#include "platform/metafile/QtDrawingObjects.h"

// Bitmap transfers and the other raster operations.
namespace metafile {

namespace {

// The index byte of a ternary raster operation (the truth table over pattern,
// source and destination bits).
int ropIndex(quint32 rop)
{
    // The index is bits 16 to 23 of the code, so a rop of 0x00EE0000 gives 0xEE.
    return int((rop >> 16) & 0xFF);
}

bool ropUsesSource(int index)
{
    // The result ignores the source exactly when each truth-table bit matches the bit two places
    // lower under mask 0x33. For 0xAA: (0x2A ^ 0xAA) & 0x33 = 0x80 & 0x33 = 0, so no source. For
    // 0xCC: (0x33 ^ 0xCC) & 0x33 = 0x33, so it uses the source.
    return (((index >> 2) ^ index) & 0x33) != 0;
}

QPainter::CompositionMode compositionForRop3(int index)
{
    switch (index) {
    case 0xEE: return QPainter::RasterOp_SourceOrDestination;       // SRCPAINT
    case 0x88: return QPainter::RasterOp_SourceAndDestination;      // SRCAND
    case 0x66: return QPainter::RasterOp_SourceXorDestination;      // SRCINVERT
    case 0x33: return QPainter::RasterOp_NotSource;                 // NOTSRCCOPY
    case 0x44: return QPainter::RasterOp_SourceAndNotDestination;   // SRCERASE
    case 0x11: return QPainter::RasterOp_NotSourceAndNotDestination; // NOTSRCERASE
    case 0xBB: return QPainter::RasterOp_NotSourceOrDestination;    // MERGEPAINT
    case 0x22: return QPainter::RasterOp_NotSourceAndDestination;
    // Any index not listed here, including those that involve the pattern, is drawn as a plain
    // copy over the destination.
    default: return QPainter::CompositionMode_SourceOver;           // SRCCOPY and the rest
    }
}

bool isFinite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// The part of `destination` that the part of `source` inside the bitmap lands on.
QRectF clippedDestination(const QRectF& destination, const QRectF& source, const QRectF& clippedSource)
{
    // Per-axis scale from source to destination. It is signed, so a mirrored destination stays
    // mirrored. Example: a destination 200 wide for a source 100 wide gives sx = 2, so a clipped
    // source starting 10 pixels in lands 20 units further along.
    const double sx = destination.width() / source.width();
    const double sy = destination.height() / source.height();
    return QRectF(destination.x() + (clippedSource.x() - source.x()) * sx,
                  destination.y() + (clippedSource.y() - source.y()) * sy, clippedSource.width() * sx,
                  clippedSource.height() * sy);
}

} // namespace

void GdiCanvas::bitmap(const QRectF& destination, const QImage& image, const QRectF& source, quint32 rop,
                       qreal opacity)
{
    const int index = ropIndex(rop);
    if (!ropUsesSource(index)) {
        patternBlit(destination, rop);
        return;
    }
    // The source is normalised and only its part inside the bitmap is drawn. The destination keeps
    // its sign, so a negative extent still means mirroring.
    const QRectF wanted = source.normalized();
    const QRectF inside = wanted.intersected(QRectF(image.rect()));
    if (image.isNull() || inside.isEmpty() || !isFinite(destination))
        return;
    QRectF target = clippedDestination(destination, wanted, inside);
    QImage picture = image;
    QRectF from = inside;
    // A negative target extent means the picture is flipped on that axis. The clipped pixels are
    // copied (rounded outward to whole pixels) and mirrored, and the target is normalised so the
    // drawn rectangle has a positive size.
    const bool flipX = target.width() < 0, flipY = target.height() < 0;
    if (flipX || flipY) {
        picture = image.copy(inside.toAlignedRect()).mirrored(flipX, flipY);
        from = QRectF(picture.rect());
        target = target.normalized();
    }
    const QTransform toOutput = logicalToOutput();
    if (!isFinite(toOutput.mapRect(target)))
        return;
    // Enlarged bitmaps keep sharp pixels as GDI's stretching does; reduced ones are smoothed.
    const QRectF onOutput = toOutput.mapRect(target);
    // The charge comes before any painter state changes, so a skipped drawing leaves the painter
    // untouched.
    if (!chargeDrawing(onOutput))
        return;
    // Smoothing is on only when the output is smaller than the source in either direction. A
    // 100-pixel source shown 50 pixels wide is smoothed; the same source shown 300 pixels wide is
    // not.
    painter_.setRenderHint(QPainter::SmoothPixmapTransform,
                           onOutput.width() < from.width() || onOutput.height() < from.height());
    painter_.setTransform(toOutput);
    painter_.setCompositionMode(compositionForRop3(index));
    painter_.setRenderHint(QPainter::Antialiasing, false);
    // Opacity is clamped to 0..1 and reset to 1 after drawing, so later drawings are not faded.
    painter_.setOpacity(qBound(0.0, opacity, 1.0));
    painter_.drawImage(target, picture, from);
    painter_.setOpacity(1.0);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void GdiCanvas::patternBlit(const QRectF& destination, quint32 rop)
{
    const QTransform toOutput = logicalToOutput();
    // The brush is built with the current mapping, so patterns follow the logical-to-output
    // transform.
    QBrush brush = toQBrush(state_.brush, toOutput);
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (ropIndex(rop)) {
    // This operation leaves the destination as it is, so it returns before charging any work.
    case 0xAA: return;                                                  // destination unchanged
    case 0x00: brush = QBrush(Qt::black); break;                        // BLACKNESS
    case 0xFF: brush = QBrush(Qt::white); break;                        // WHITENESS
    // With RasterOp_NotDestination the destination pixels are inverted; the white brush only gives
    // the fill something to draw.
    case 0x55: brush = QBrush(Qt::white); mode = QPainter::RasterOp_NotDestination; break; // DSTINVERT
    case 0x5A: mode = QPainter::RasterOp_SourceXorDestination; break;   // PATINVERT
    default: break;                                                     // PATCOPY and the rest
    }
    // A null brush draws nothing. Non-finite bounds and a spent budget also skip the fill.
    if (brush.style() == Qt::NoBrush || !isFinite(toOutput.mapRect(destination))
        || !chargeDrawing(toOutput.mapRect(destination)))
        return;
    painter_.setTransform(toOutput);
    painter_.setCompositionMode(mode);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    // The painter takes the DC's background mode and colour before the brush is filled.
    painter_.setBackgroundMode(state_.backgroundMode == BackgroundOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.setBackground(state_.backgroundColor);
    painter_.fillRect(destination.normalized(), brush);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void GdiCanvas::fillRects(const QList<QRectF>& rects, const BrushSpec& brushSpec)
{
    const QTransform toOutput = logicalToOutput();
    const QBrush brush = toQBrush(brushSpec, toOutput);
    // Nothing is drawn while a path is being recorded.
    if (brush.style() == Qt::NoBrush || recordingPath_)
        return;
    // All rectangles go into one path filled with the winding rule, so overlapping rectangles are
    // filled once. The budget is charged for their common bounding box.
    QPainterPath area;
    for (const QRectF& r : rects)
        area.addRect(r.normalized());
    if (!chargeDrawing(toOutput.mapRect(area.controlPointRect())))
        return;
    area.setFillRule(Qt::WindingFill);
    painter_.setTransform(toOutput);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.fillPath(area, brush);
}

void GdiCanvas::setPixel(QPointF point, const QColor& color)
{
    const QPointF at = logicalToOutput().map(point);
    if (!std::isfinite(at.x()) || !std::isfinite(at.y()))
        return;
    // The pixel is a square at least one output pixel across that grows with the device-to-output
    // scale, so one device pixel covers its share of the output. It is drawn with an identity
    // transform, with its top-left corner at the mapped point.
    const double size = qMax(1.0, averageScale(deviceToOutput_));
    if (!chargeDrawing(QRectF(at, QSizeF(size, size))))
        return;
    painter_.setTransform(QTransform());
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.fillRect(QRectF(at, QSizeF(size, size)), color);
}

} // namespace metafile
