/*
 * Combines rectangles, region rectangle lists and the recorded path with the painter's current
 * clip, using the five region modes. Rectangles that stay axis-aligned on the output become
 * integer pixel regions; rotated or sheared ones and clip paths become painter paths. Both
 * combining routines reset the painter transform, so the clip is read and set in output pixels.
 * When no clip is set, the whole output rectangle stands in as the current clip.
 */
#include <cmath>

#include "platform/metafile/GdiCanvas.h"

// Clipping. The clip lives in output pixels (inside the painter), so later
// mapping changes leave it where it was set, as in GDI; SaveDC/RestoreDC save
// and restore it with the painter state.
namespace metafile {

namespace {

// More rectangles than this in one region are replaced by their bounding box.
constexpr qsizetype MaxRegionRects = 10000;

QRect roundedRect(const QRectF& r)
{
    // QRect right and bottom edges are inclusive, hence the minus one. Edges 10.4 and 20.6 round
    // to 10 and 21, so the rect covers pixels 10 through 20.
    return QRect(QPoint(qRound(r.left()), qRound(r.top())), QPoint(qRound(r.right()) - 1, qRound(r.bottom()) - 1));
}

} // namespace

QRectF GdiCanvas::clampedToOutput(const QRectF& rect) const
{
    const QRectF r = rect.normalized();
    // Non-finite coordinates give an empty rectangle.
    if (!std::isfinite(r.left()) || !std::isfinite(r.top()) || !std::isfinite(r.right()) || !std::isfinite(r.bottom()))
        return {};
    // The rect is clamped to the output plus a 2-pixel margin. This keeps huge logical values
    // within what rounding to int can hold, while edges beyond the output stay outside it.
    return r.intersected(QRectF(outputRect_).adjusted(-2, -2, 2, 2));
}

void GdiCanvas::combineClipRegion(const QRegion& outputRegion, int mode)
{
    // The painter reports its clip in its current coordinate system, so the transform is reset
    // first to read and set the clip in output pixels.
    painter_.setTransform(QTransform());
    const QRegion current = painter_.hasClipping() ? painter_.clipRegion() : QRegion(outputRect_);
    QRegion result;
    switch (mode) {
    case regionmode::And: result = current & outputRegion; break;
    case regionmode::Or: result = current | outputRegion; break;
    case regionmode::Xor: result = current ^ outputRegion; break;
    case regionmode::Diff: result = current - outputRegion; break;
    case regionmode::Copy: result = outputRegion; break;
    // An unknown mode leaves the clip as it was.
    default: return;
    }
    painter_.setClipRegion(result, Qt::ReplaceClip);
}

void GdiCanvas::combineClipPath(const QPainterPath& outputPath, int mode)
{
    painter_.setTransform(QTransform());
    QPainterPath current;
    if (painter_.hasClipping())
        current = painter_.clipPath();
    else
        current.addRect(outputRect_);
    QPainterPath result;
    switch (mode) {
    case regionmode::And: result = current.intersected(outputPath); break;
    case regionmode::Or: result = current.united(outputPath); break;
    // Xor is built as the union of the two one-sided differences, since paths have no symmetric
    // difference of their own.
    case regionmode::Xor: result = current.subtracted(outputPath).united(outputPath.subtracted(current)); break;
    case regionmode::Diff: result = current.subtracted(outputPath); break;
    case regionmode::Copy: result = outputPath; break;
    default: return;
    }
    painter_.setClipPath(result, Qt::ReplaceClip);
}

// A rectangle that stays axis-aligned on the output is clipped as a pixel
// region; a rotated or sheared one as a path.
void GdiCanvas::combineClipRect(const QRectF& logicalRect, int mode)
{
    const QTransform toOutput = logicalToOutput();
    // Identity, translation and scaling keep a rectangle axis-aligned, so it can become a pixel
    // region.
    if (toOutput.type() <= QTransform::TxScale) {
        combineClipRegion(QRegion(roundedRect(clampedToOutput(toOutput.mapRect(logicalRect)))), mode);
        return;
    }
    QPainterPath path;
    path.addRect(logicalRect.normalized());
    combineClipPath(toOutput.map(path), mode);
}

void GdiCanvas::intersectClipRect(const QRectF& rect)
{
    combineClipRect(rect, regionmode::And);
}

void GdiCanvas::excludeClipRect(const QRectF& rect)
{
    combineClipRect(rect, regionmode::Diff);
}

void GdiCanvas::resetClip()
{
    painter_.setClipping(false);
}

void GdiCanvas::combineClipRects(const QList<QRectF>& rects, RectSpace space, int mode)
{
    // Device rectangles skip the world transform and page mapping and only go through the
    // device-to-output transform.
    const QTransform toOutput = space == RectSpace::Device ? deviceToOutput_ : logicalToOutput();
    QRegion region;
    // Above MaxRegionRects rectangles, the clip becomes their single bounding box, which is
    // coarser but bounded in cost.
    if (rects.size() > MaxRegionRects) {
        QRectF bounds;
        for (const QRectF& r : rects)
            bounds |= r.normalized();
        region = QRegion(roundedRect(clampedToOutput(toOutput.mapRect(bounds))));
    } else {
        for (const QRectF& r : rects)
            region |= QRegion(roundedRect(clampedToOutput(toOutput.mapRect(r.normalized()))));
    }
    combineClipRegion(region, mode);
}

void GdiCanvas::selectClipPath(int mode)
{
    // Recording stops and the path is copied before abortPath runs. The copy is already in output
    // coordinates and takes its fill rule from the DC's polygon fill mode.
    recordingPath_ = false;
    QPainterPath clip = path_;
    clip.setFillRule(state_.polyFillMode == FillWinding ? Qt::WindingFill : Qt::OddEvenFill);
    combineClipPath(clip, mode);
    abortPath();
}

} // namespace metafile
