/*
 * Replays GDI drawing operations onto a QPainter while tracking a device-context state (pen,
 * brush, mapping, world transform, fill and background modes, raster op and current position) that
 * is saved and restored in step with the painter. Shapes arrive in logical coordinates and are
 * mapped through the world, page-to-device and device-to-output transforms. Between beginPath and
 * a fill or stroke, shapes are collected into path_ in output coordinates instead of being drawn.
 * A work budget sized from the output area is charged per record and per drawn area; once it is
 * spent, drawing stops.
 */
#include "platform/metafile/GdiCanvas.h"

#include <cmath>

#include <QtMath>

#include "platform/metafile/QtDrawingObjects.h"

namespace metafile {

namespace {

// Dashing a line costs time per dash; shapes larger than this many output
// pixels across are drawn with solid lines.
constexpr double MaxDashedExtent = 100000;

// Binary raster-op codes that have a Qt equivalent; any other code draws with ordinary
// source-over, and R2_NOP never reaches the mapping because prepareRop2 skips drawing first.
enum Rop2 { R2_NOTCOPYPEN = 4, R2_NOT = 6, R2_XORPEN = 7, R2_MASKPEN = 9, R2_NOP = 11, R2_MERGEPEN = 15 };

QPainter::CompositionMode compositionForRop2(int rop2)
{
    switch (rop2) {
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Control points are used in groups of three after the start point; leftovers are dropped. With 7
// controls, i takes 0 and 3, giving two curves, and the seventh point is unused.
QPainterPath bezierPath(QPointF start, const QPolygonF& controls)
{
    QPainterPath path(start);
    for (qsizetype i = 0; i + 2 < controls.size(); i += 3)
        path.cubicTo(controls[i], controls[i + 1], controls[i + 2]);
    return path;
}

} // namespace

GdiCanvas::GdiCanvas(QPainter& painter, const QTransform& deviceToOutput, const DcState& initial)
    : painter_(painter), deviceToOutput_(deviceToOutput), state_(initial)
{
    // Without a paint device, outputRect_ stays empty, which chargeDrawing treats as measuring
    // where drawing lands.
    outputRect_ = painter_.device() ? QRect(0, 0, painter_.device()->width(), painter_.device()->height())
                                    : QRect();
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                            | QPainter::SmoothPixmapTransform);
    // The pixel count is computed in 64 bits so that large outputs cannot overflow int. Tiny or
    // empty outputs are still budgeted as MinBudgetedPixels.
    const qint64 outputPixels = qint64(outputRect_.width()) * outputRect_.height();
    workLeft_ = WorkPerOutputPixel * qMax(outputPixels, MinBudgetedPixels);
}

bool GdiCanvas::chargeRecord()
{
    // Each record costs a fixed amount whether or not it draws; false tells the caller the budget
    // is gone.
    workLeft_ -= RecordCost;
    return !exhausted();
}

bool GdiCanvas::chargeDrawing(const QRectF& outputBounds)
{
    if (exhausted())
        return false;
    if (outputRect_.isEmpty()) // measuring where the drawing lands: nothing is rasterised
        return true;
    // Only the part inside the output is charged, with one extra pixel per axis for partly covered
    // edges. A 10.2 by 3 box costs ceil(11.2)·ceil(4) = 48. A box that misses the output, or is
    // not finite, costs nothing but is still allowed.
    const QRectF bounds = outputBounds.normalized().intersected(QRectF(outputRect_));
    if (bounds.isValid() && std::isfinite(bounds.width()) && std::isfinite(bounds.height()))
        workLeft_ -= qint64(std::ceil(bounds.width() + 1) * std::ceil(bounds.height() + 1));
    return true;
}

GdiCanvas::~GdiCanvas()
{
    // Undoes every painter save still held, so the painter leaves in the state it came in.
    for (std::size_t i = 0; i < saved_.size(); ++i)
        painter_.restore();
}

void GdiCanvas::saveState()
{
    // Beyond the limit, a save is ignored on both stacks, so saved_ and the painter's save stack
    // stay the same depth.
    if (saved_.size() >= MaxSavedStates)
        return;
    saved_.push_back(state_);
    painter_.save();
}

void GdiCanvas::restoreState(int which)
{
    const qint64 depth = qint64(saved_.size());
    // A negative value pops that many states; a positive value is an absolute level. With depth 3,
    // a value of 2 pops 2 and a value of −1 pops 1. A value of 0, 5 (pops −1) or −4 (pops 4 > 3)
    // changes nothing.
    const qint64 pops = which < 0 ? -qint64(which) : depth - which + 1;
    if (which == 0 || pops <= 0 || pops > depth)
        return;
    for (qint64 i = 0; i < pops; ++i) {
        state_ = saved_.back();
        saved_.pop_back();
        painter_.restore();
    }
}

QTransform GdiCanvas::logicalToOutput() const
{
    // QTransform composes left to right, so a point goes through the world transform first and the
    // device-to-output transform last.
    return state_.world * state_.mapping.pageToDevice() * deviceToOutput_;
}

bool GdiCanvas::prepareRop2()
{
    if (state_.rop2 == R2_NOP)
        return false;
    painter_.setCompositionMode(compositionForRop2(state_.rop2));
    return true;
}

// Antialiasing costs time for every output row a shape's edges span, even
// rows far outside the image; shapes reaching far beyond it are drawn aliased.
// Raster operations on partly covered edge pixels would leave stray colours.
bool GdiCanvas::antialiasingSuits(const QRectF& outputExtent) const
{
    // Antialiasing is allowed only under source-over and when the extent fits the output grown by
    // its own size on every side. A 100×100 output accepts extents within (−100,−100)–(200,200).
    const double w = outputRect_.width(), h = outputRect_.height();
    return painter_.compositionMode() == QPainter::CompositionMode_SourceOver
        && QRectF(outputRect_).adjusted(-w, -h, w, h).contains(outputExtent);
}

void GdiCanvas::paint(const QPainterPath& shape, const QTransform& toOutput, bool fill, bool stroke)
{
    if (!prepareRop2())
        return;
    // The control-point box may exceed the true shape, so the charge errs high. A stroke widens it
    // by the pen width scaled to output.
    const QRectF extent = toOutput.mapRect(shape.controlPointRect());
    const double penReach = stroke ? state_.pen.width * averageScale(toOutput) : 0;
    if (!chargeDrawing(extent.adjusted(-penReach, -penReach, penReach, penReach)))
        return;
    painter_.setRenderHint(QPainter::Antialiasing, antialiasingSuits(extent));
    QPainterPath path = shape;
    path.setFillRule(state_.polyFillMode == FillWinding ? Qt::WindingFill : Qt::OddEvenFill);
    painter_.setTransform(toOutput);
    // Qt uses the background mode and colour for the gaps in patterned pens and brushes.
    painter_.setBackgroundMode(state_.backgroundMode == BackgroundOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.setBackground(state_.backgroundColor);
    // Fill uses no pen and stroke uses no brush, so the outline is drawn over the fill as a
    // separate pass.
    if (fill) {
        const QBrush brush = toQBrush(state_.brush, toOutput);
        if (brush.style() != Qt::NoBrush) {
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(brush);
            painter_.drawPath(path);
        }
    }
    if (stroke) {
        // Large shapes lose their dashes: an 80000×30000 extent sums to 110000, which is over the
        // limit, so it is stroked solid.
        const bool dashesAllowed = extent.width() + extent.height() < MaxDashedExtent;
        const QPen pen = toQPen(state_.pen, toOutput, state_.miterLimit, dashesAllowed);
        if (pen.style() != Qt::NoPen) {
            painter_.setBrush(Qt::NoBrush);
            painter_.setPen(pen);
            painter_.drawPath(path);
        }
    }
}

void GdiCanvas::addShape(const QPainterPath& logicalShape, bool closed)
{
    const QTransform toOutput = logicalToOutput();
    // Once a whole shape has been added, the next line-to segment must start a new subpath at the
    // current position.
    if (recordingPath_) {
        path_.addPath(toOutput.map(logicalShape));
        figureOpen_ = false;
        return;
    }
    // Closed shapes are filled and stroked; open ones are only stroked.
    paint(logicalShape, toOutput, closed, true);
}

// Lines that start at the current position continue the open figure of a path.
void GdiCanvas::extendFigure(const QPainterPath& logicalSegment)
{
    const QTransform toOutput = logicalToOutput();
    if (!recordingPath_) {
        paint(logicalSegment, toOutput, false, true);
        return;
    }
    // The first segment after a move or a closed shape opens a subpath at the current position;
    // later segments join it.
    if (!figureOpen_) {
        path_.moveTo(toOutput.map(state_.currentPosition));
        figureOpen_ = true;
    }
    // connectPath draws a line from the path's end to the segment's start, so consecutive segments
    // form one figure.
    path_.connectPath(toOutput.map(logicalSegment));
}

void GdiCanvas::moveTo(QPointF point)
{
    state_.currentPosition = point;
    figureOpen_ = false;
}

void GdiCanvas::lineTo(QPointF point)
{
    QPainterPath segment(state_.currentPosition);
    segment.lineTo(point);
    extendFigure(segment);
    // The position is updated after drawing, because the segment had to start from the old one.
    state_.currentPosition = point;
}

void GdiCanvas::polyline(const QPolygonF& points)
{
    // Plain polylines and polygons need at least two points and never move the current position.
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    addShape(path, false);
}

void GdiCanvas::polylineTo(const QPolygonF& points)
{
    if (points.isEmpty())
        return;
    QPainterPath segment(state_.currentPosition);
    for (const QPointF& p : points)
        segment.lineTo(p);
    extendFigure(segment);
    state_.currentPosition = points.last();
}

void GdiCanvas::polygon(const QPolygonF& points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    addShape(path, true);
}

void GdiCanvas::polyPolygon(const QList<QPolygonF>& polygons)
{
    QPainterPath path;
    for (const QPolygonF& points : polygons) {
        // Short polygons are skipped without stopping the rest. Putting every polygon in one path
        // lets the fill rule decide overlaps between them.
        if (points.size() < 2)
            continue;
        path.addPolygon(points);
        path.closeSubpath();
    }
    if (!path.isEmpty())
        addShape(path, true);
}

void GdiCanvas::polyPolyline(const QList<QPolygonF>& polylines)
{
    QPainterPath path;
    for (const QPolygonF& points : polylines) {
        if (points.size() >= 2)
            path.addPolygon(points);
    }
    if (!path.isEmpty())
        addShape(path, false);
}

void GdiCanvas::polyBezier(const QPolygonF& points)
{
    // One start point plus three per curve, so fewer than four draws nothing.
    if (points.size() < 4)
        return;
    addShape(bezierPath(points.first(), points.mid(1)), false);
}

void GdiCanvas::polyBezierTo(const QPolygonF& points)
{
    // The current position is the start point, so three points make one curve; the position ends
    // at the last curve's end.
    if (points.size() < 3)
        return;
    const QPainterPath segment = bezierPath(state_.currentPosition, points);
    extendFigure(segment);
    state_.currentPosition = segment.currentPosition();
}

void GdiCanvas::rectangle(const QRectF& box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    addShape(path, true);
}

void GdiCanvas::roundRect(const QRectF& box, QSizeF corner)
{
    QPainterPath path;
    // GDI gives the corner ellipse's full width and height, whereas Qt takes radii, hence the
    // halving.
    path.addRoundedRect(box.normalized(), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
    addShape(path, true);
}

void GdiCanvas::ellipse(const QRectF& box)
{
    QPainterPath path;
    path.addEllipse(box.normalized());
    addShape(path, true);
}

// GDI gives an arc by the rays from the box centre through two points; the
// arc runs counter-clockwise on the output unless SetArcDirection says otherwise.
QPainterPath GdiCanvas::arcPath(const QRectF& box, QPointF start, QPointF end, ArcShape shape) const
{
    const QRectF b = box.normalized();
    QPainterPath path;
    // An empty, inverted or NaN-sized box yields an empty path, which callers skip.
    if (!(b.width() > 0 && b.height() > 0))
        return path;
    const QPointF c = b.center();
    const auto angleOf = [&](QPointF p) {
        // Offsets are scaled by the half-axes and y is negated, which gives the parametric angle
        // Qt's arcTo expects. The middle of the right edge gives 0 and the middle of the top edge
        // gives 90.
        return qRadiansToDegrees(std::atan2(-(p.y() - c.y()) / (b.height() / 2), (p.x() - c.x()) / (b.width() / 2)));
    };
    const double a0 = angleOf(start);
    double sweep = angleOf(end) - a0;
    // A mirroring transform (negative determinant) reverses the direction so the arc looks right
    // on output. Equal end points give a full 360°, and counter-clockwise from 90 to 0 becomes
    // +270.
    const bool clockwise = state_.clockwiseArcs != (logicalToOutput().determinant() < 0);
    if (clockwise && sweep >= 0)
        sweep -= 360;
    else if (!clockwise && sweep <= 0)
        sweep += 360;
    // A pie starts at the centre, so closing adds two radii; a chord starts on the arc, so closing
    // adds the straight chord.
    if (shape == ArcShape::Pie)
        path.moveTo(c);
    else
        path.arcMoveTo(b, a0);
    path.arcTo(b, a0, sweep);
    if (shape != ArcShape::Arc)
        path.closeSubpath();
    return path;
}

void GdiCanvas::arc(const QRectF& box, QPointF start, QPointF end, ArcShape shape)
{
    const QPainterPath path = arcPath(box, start, end, shape);
    if (!path.isEmpty())
        addShape(path, shape != ArcShape::Arc);
}

void GdiCanvas::arcTo(const QRectF& box, QPointF start, QPointF end)
{
    const QPainterPath arcOnly = arcPath(box, start, end, ArcShape::Arc);
    if (arcOnly.isEmpty())
        return;
    // A line runs from the current position to the arc's start, and the position ends at the arc's
    // end.
    QPainterPath segment(state_.currentPosition);
    segment.connectPath(arcOnly);
    extendFigure(segment);
    state_.currentPosition = segment.currentPosition();
}

void GdiCanvas::angleArc(QPointF center, double radius, double startDegrees, double sweepDegrees)
{
    if (!(radius > 0) || !std::isfinite(startDegrees) || !std::isfinite(sweepDegrees))
        return;
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    if (logicalToOutput().determinant() < 0) {
        startDegrees = -startDegrees;
        sweepDegrees = -sweepDegrees;
    }
    QPainterPath arcOnly;
    arcOnly.arcMoveTo(box, startDegrees);
    // The sweep is clamped to ten turns either way, which bounds the number of arc segments built.
    arcOnly.arcTo(box, startDegrees, qBound(-3600.0, sweepDegrees, 3600.0));
    QPainterPath segment(state_.currentPosition);
    segment.connectPath(arcOnly);
    extendFigure(segment);
    state_.currentPosition = segment.currentPosition();
}

void GdiCanvas::beginPath()
{
    // Any unfinished earlier path is discarded.
    recordingPath_ = true;
    figureOpen_ = false;
    path_ = QPainterPath();
}

void GdiCanvas::endPath()
{
    // path_ is kept until it is filled, stroked or aborted.
    recordingPath_ = false;
}

void GdiCanvas::closeFigure()
{
    if (recordingPath_ && !path_.isEmpty())
        path_.closeSubpath();
    figureOpen_ = false;
}

void GdiCanvas::abortPath()
{
    recordingPath_ = false;
    figureOpen_ = false;
    path_ = QPainterPath();
}

void GdiCanvas::paintRecordedPath(bool fill, bool stroke)
{
    recordingPath_ = false;
    const QTransform toOutput = logicalToOutput();
    // The path is kept in output pixels; pens still need the logical scale.
    if (toOutput.isInvertible())
        paint(toOutput.inverted().map(path_), toOutput, fill, stroke);
    else
        paint(path_, QTransform(), fill, stroke);
    // The recorded path is cleared after painting, so each recorded path is painted at most once.
    abortPath();
}

void GdiCanvas::fillPath()
{
    paintRecordedPath(true, false);
}

void GdiCanvas::strokePath()
{
    paintRecordedPath(false, true);
}

void GdiCanvas::strokeAndFillPath()
{
    paintRecordedPath(true, true);
}

} // namespace metafile
