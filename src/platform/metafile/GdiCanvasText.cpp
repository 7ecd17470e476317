#include <cmath>

#include <QFontMetricsF>
#include <QtMath>

#include "platform/metafile/GdiCanvas.h"
#include "platform/metafile/QtDrawingObjects.h"

// Text is laid out in output pixels along the baseline, so it stays upright
// when the mapping turns the y axis upwards, as GDI keeps it.
namespace metafile {

namespace {

constexpr double DefaultEmDevicePixels = 12;   // the font GDI picks for a height of 0
constexpr double MinTextPixels = 0.5;
constexpr double MaxTextPixels = 4096;
constexpr qsizetype MaxTextLength = 32767;
// Glyphs up to this many output pixels across are drawn through the font
// engine's glyph cache; larger ones are filled as outlines, which costs only
// the output pixels they cover. (A cached glyph is rasterised whole, at its
// full transformed size, whatever part of it lands on the picture.)
constexpr double MaxCachedGlyphPixels = 256;

// Em height per cell height (ascent + descent) of a font.
double emPerCell(QFont font)
{
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    const double cell = metrics.ascent() + metrics.descent();
    return cell > 0 ? 100 / cell : 1;
}

// The escapement turns the baseline from the logical x axis away from the y
// axis, so it follows the orientation of the mapped axes: where the mapping
// makes y grow upward, 90 degrees runs down and 270 degrees runs up.
double baselineAngle(const QTransform& toOutput, qint32 escapement)
{
    double angle = 0;
    if (toOutput.m12() != 0 || toOutput.m21() != 0)
        angle = qRadiansToDegrees(std::atan2(toOutput.m12(), toOutput.m11()));
    const double turn = escapement / 10.0;
    return toOutput.determinant() < 0 ? angle + turn : angle - turn;
}

} // namespace

void GdiCanvas::text(const TextRun& run)
{
    if (recordingPath_)
        return;
    const QTransform toOutput = logicalToOutput();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    if ((run.options & textoption::Opaque) && !run.rect.isNull()) {
        painter_.setTransform(toOutput);
        painter_.fillRect(run.rect.normalized(), state_.backgroundColor);
    }
    if (run.text.isEmpty() || (run.options & textoption::GlyphIndex))
        return;

    const double sx = std::hypot(toOutput.m11(), toOutput.m12());
    const double sy = std::hypot(toOutput.m21(), toOutput.m22());
    if (!(sx > 0 && sy > 0 && std::isfinite(sx) && std::isfinite(sy)))
        return;
    const FontSpec& spec = state_.font;
    QFont font = toQFont(spec);
    double emPixels = DefaultEmDevicePixels * averageScale(deviceToOutput_);
    if (spec.height < 0)
        emPixels = -double(spec.height) * sy;
    else if (spec.height > 0)
        emPixels = spec.height * sy * emPerCell(font);
    if (!(emPixels >= MinTextPixels))
        return;
    const int dpi = painter_.device() ? painter_.device()->logicalDpiY() : 96;
    emPixels = qMin(emPixels, MaxTextPixels);
    font.setPointSizeF(emPixels * 72.0 / (dpi > 0 ? dpi : 96));
    const QFontMetricsF metrics(font, painter_.device());

    double stretch = 1;
    if (spec.width > 0 && metrics.averageCharWidth() > 0)
        stretch = qBound(0.05, spec.width * sx / metrics.averageCharWidth(), 20.0);

    const QString text = run.text.left(MaxTextLength);
    QList<double> positions;         // of each character, in text-space pixels
    double width = 0;
    if (run.advances.size() >= text.size()) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            positions.append(width);
            const double advance = run.advances[i] * sx / stretch;
            width += std::isfinite(advance) ? qBound(-1e6, advance, 1e6) : 0;
        }
    } else {
        width = metrics.horizontalAdvance(text);
    }

    const quint32 align = state_.textAlign;
    const bool useCurrentPosition = align & textalign::UpdateCurrentPosition;
    const QPointF reference = useCurrentPosition ? state_.currentPosition : run.reference;
    double x0 = 0;
    if ((align & textalign::HorizontalMask) == textalign::Right)
        x0 = -width;
    else if ((align & textalign::HorizontalMask) == textalign::Center)
        x0 = -width / 2;
    double baseline = metrics.ascent();
    if ((align & textalign::VerticalMask) == textalign::Bottom)
        baseline = -metrics.descent();
    else if ((align & textalign::VerticalMask) == textalign::Baseline)
        baseline = 0;

    const bool clipped = (run.options & textoption::Clipped) && !run.rect.isNull();
    if (clipped) {
        painter_.save();
        painter_.setTransform(toOutput);
        painter_.setClipRect(run.rect.normalized(), Qt::IntersectClip);
    }
    QTransform textSpace;
    const QPointF origin = toOutput.map(reference);
    textSpace.translate(origin.x(), origin.y());
    textSpace.rotate(baselineAngle(toOutput, spec.escapement));
    textSpace.scale(stretch, 1);
    const QRectF textBox(x0, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent());
    if (chargeDrawing(textSpace.mapRect(textBox))) {
        painter_.setTransform(textSpace);
        if (state_.backgroundMode == BackgroundOpaque)
            painter_.fillRect(textBox, state_.backgroundColor);
        drawGlyphs(text, positions, QPointF(x0, baseline), font, emPixels * qMax(stretch, 1.0) > MaxCachedGlyphPixels);
    }
    if (clipped)
        painter_.restore();

    if (useCurrentPosition) {
        const double advance = width * stretch / sx;
        if ((align & textalign::HorizontalMask) == textalign::Left)
            state_.currentPosition.rx() += advance;
        else if ((align & textalign::HorizontalMask) == textalign::Right)
            state_.currentPosition.rx() -= advance;
    }
}

void GdiCanvas::drawGlyphs(const QString& text, const QList<double>& positions, QPointF start, const QFont& font,
                           bool asOutlines)
{
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setFont(font);
    painter_.setPen(state_.textColor);
    QPainterPath outlines;
    const QFont outlineFont = painter_.device() ? QFont(font, painter_.device()) : font;
    const auto draw = [&](QPointF at, const QString& characters) {
        if (asOutlines)
            outlines.addText(at, outlineFont, characters);
        else
            painter_.drawText(at, characters);
    };
    if (positions.isEmpty()) {
        draw(start, text);
    } else {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
            draw(QPointF(start.x() + positions[i], start.y()), text.mid(i, length));
            i += length - 1;
        }
    }
    if (asOutlines)
        painter_.fillPath(outlines, state_.textColor);
}

} // namespace metafile
