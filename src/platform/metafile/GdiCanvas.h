#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>
#include <vector>

#include "platform/metafile/GdiObjects.h"
#include "platform/metafile/PageMapping.h"

namespace metafile {

// Text alignment bits (SetTextAlign).
namespace textalign {
constexpr quint32 UpdateCurrentPosition = 1;
constexpr quint32 HorizontalMask = 6, Left = 0, Right = 2, Center = 6;
constexpr quint32 VerticalMask = 24, Top = 0, Bottom = 8, Baseline = 24;
} // namespace textalign

// ExtTextOut options.
namespace textoption {
constexpr quint32 Opaque = 0x0002, Clipped = 0x0004, GlyphIndex = 0x0010, NoRect = 0x0100,
                  SmallChars = 0x0200, PerCharacterDy = 0x2000;
} // namespace textoption

// Region combination modes (clip regions and clip paths).
namespace regionmode {
constexpr int And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5;
} // namespace regionmode

constexpr int BackgroundTransparent = 1, BackgroundOpaque = 2;
constexpr int FillAlternate = 1, FillWinding = 2;
constexpr int Rop2CopyPen = 13;

// Everything SaveDC keeps and RestoreDC brings back.
struct DcState {
    explicit DcState(PageMapping pageMapping) : mapping(pageMapping) {}

    PageMapping mapping;
    QTransform world;
    PenSpec pen;
    BrushSpec brush;
    FontSpec font;
    QColor textColor = Qt::black;
    QColor backgroundColor = Qt::white;
    int backgroundMode = BackgroundOpaque;
    quint32 textAlign = textalign::Left | textalign::Top;
    int polyFillMode = FillAlternate;
    bool clockwiseArcs = false;
    int rop2 = Rop2CopyPen;
    double miterLimit = 10;
    QPointF currentPosition;
};

enum class ArcShape { Arc, Chord, Pie };

struct TextRun {
    QPointF reference;               // logical
    QString text;
    quint32 options = 0;             // textoption bits
    QRectF rect;                     // logical; used with Opaque and Clipped
    QList<double> advances;          // logical, one per character; empty: the font's own
};

// A GDI device context drawing onto a QPainter. Coordinates come in logical
// units; world transform, page mapping and the device-to-output transform
// (which places the metafile's picture frame on the output) turn them into
// output pixels. Both metafile players drive it.
class GdiCanvas {
public:
    static constexpr int MaxSavedStates = 4096;

    GdiCanvas(QPainter& painter, const QTransform& deviceToOutput, const DcState& initial);
    ~GdiCanvas();
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    // The work one playback may do is in proportion to its output: every
    // record costs a little and every drawing costs the output pixels its
    // bounds cover. Once the budget is spent, drawings are skipped and the
    // players end the playback, keeping what was drawn.
    static constexpr qint64 WorkPerOutputPixel = 256;
    static constexpr qint64 MinBudgetedPixels = 256 * 256;
    static constexpr qint64 RecordCost = 16;
    // Charges one record; false when the budget is spent.
    bool chargeRecord();
    bool exhausted() const { return workLeft_ <= 0; }

    DcState& state() { return state_; }
    void saveState();
    // `which` < 0: that many levels back; > 0: the state saved as number `which`.
    void restoreState(int which);

    QTransform logicalToOutput() const;

    void moveTo(QPointF point);
    void lineTo(QPointF point);
    void polyline(const QPolygonF& points);
    void polylineTo(const QPolygonF& points);
    void polygon(const QPolygonF& points);
    void polyPolygon(const QList<QPolygonF>& polygons);
    void polyPolyline(const QList<QPolygonF>& polylines);
    void polyBezier(const QPolygonF& points);
    void polyBezierTo(const QPolygonF& points);
    void rectangle(const QRectF& box);
    void roundRect(const QRectF& box, QSizeF corner);
    void ellipse(const QRectF& box);
    void arc(const QRectF& box, QPointF start, QPointF end, ArcShape shape);
    void arcTo(const QRectF& box, QPointF start, QPointF end);
    void angleArc(QPointF center, double radius, double startDegrees, double sweepDegrees);
    void setPixel(QPointF point, const QColor& color);

    void text(const TextRun& run);

    // `source` is in bitmap pixels; `rop` is the ternary raster operation.
    void bitmap(const QRectF& destination, const QImage& image, const QRectF& source, quint32 rop,
                qreal opacity = 1.0);
    // A raster operation that uses no source bitmap: brush, black, white, inversion.
    void patternBlit(const QRectF& destination, quint32 rop);

    void beginPath();
    void endPath();
    void closeFigure();
    void abortPath();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void selectClipPath(int mode);

    void intersectClipRect(const QRectF& rect);
    void excludeClipRect(const QRectF& rect);
    void resetClip();
    enum class RectSpace { Logical, Device };
    void combineClipRects(const QList<QRectF>& rects, RectSpace space, int mode);

    // Regions: rectangles in logical units filled with a brush.
    void fillRects(const QList<QRectF>& rects, const BrushSpec& brush);

private:
    void addShape(const QPainterPath& logicalShape, bool closed);
    void extendFigure(const QPainterPath& logicalSegment);
    void paint(const QPainterPath& shape, const QTransform& toOutput, bool fill, bool stroke);
    void paintRecordedPath(bool fill, bool stroke);
    QPainterPath arcPath(const QRectF& box, QPointF start, QPointF end, ArcShape shape) const;
    bool prepareRop2();
    bool antialiasingSuits(const QRectF& outputExtent) const;
    void combineClipRect(const QRectF& logicalRect, int mode);
    void combineClipRegion(const QRegion& outputRegion, int mode);
    void combineClipPath(const QPainterPath& outputPath, int mode);
    QRectF clampedToOutput(const QRectF& rect) const;
    // Charges a drawing whose bounds on the output are `outputBounds`; false
    // (and nothing should be drawn) when the budget is spent.
    bool chargeDrawing(const QRectF& outputBounds);
    // Draws `text` in the current text colour, each character at its
    // position when `positions` are given.
    void drawGlyphs(const QString& text, const QList<double>& positions, QPointF start, const QFont& font,
                    bool asOutlines);

    QPainter& painter_;
    QTransform deviceToOutput_;
    QRect outputRect_;
    DcState state_;
    std::vector<DcState> saved_;
    qint64 workLeft_ = 0;

    bool recordingPath_ = false;
    bool figureOpen_ = false;
    QPainterPath path_;              // output coordinates
};

} // namespace metafile
