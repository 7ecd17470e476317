/*
 * Turns the GDI-side pen, brush and font specs into Qt objects for a painter whose transform is
 * toOutput. Pen widths are judged against averageScale, so a pen thinner than one output pixel
 * becomes a cosmetic one-pixel pen, and dash lengths are expressed in pen widths as QPen expects.
 * Hatch brushes map to Qt's fixed patterns, and pattern brushes undo toOutput so their pixels land
 * one per output pixel.
 */
#include "platform/metafile/QtDrawingObjects.h"

#include <algorithm>
#include <cmath>

namespace metafile {

namespace {

constexpr double MaxPenWidth = 32767;   // the widest pen Qt accepts

enum HatchStyle { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5 };

// An unknown hatch index falls back to a solid fill in the brush colour.
Qt::BrushStyle hatchPattern(quint32 hatch)
{
    switch (hatch) {
    case HS_HORIZONTAL: return Qt::HorPattern;
    case HS_VERTICAL: return Qt::VerPattern;
    case HS_FDIAGONAL: return Qt::FDiagPattern;
    case HS_BDIAGONAL: return Qt::BDiagPattern;
    case HS_CROSS: return Qt::CrossPattern;
    case HS_DIAGCROSS: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

Qt::PenCapStyle capStyle(quint32 style)
{
    switch (style & penstyle::EndCapMask) {
    case penstyle::EndCapSquare: return Qt::SquareCap;
    case penstyle::EndCapFlat: return Qt::FlatCap;
    default: return Qt::RoundCap;
    }
}

Qt::PenJoinStyle joinStyle(quint32 style)
{
    switch (style & penstyle::JoinMask) {
    case penstyle::JoinBevel: return Qt::BevelJoin;
    case penstyle::JoinMiter: return Qt::MiterJoin;
    default: return Qt::RoundJoin;
    }
}

// Dash lengths in pen widths, close to what GDI draws for thin pens.
QList<qreal> dashPattern(quint32 style, bool thin)
{
    // QPen dash lengths are multiples of the pen width. A thin pen is one pixel wide, so its
    // lengths are pixel counts (a dash is 18 on, 6 off), while a wide pen uses widths (3 on, 1
    // off).
    switch (style & penstyle::StyleMask) {
    case penstyle::Dash: return thin ? QList<qreal>{18, 6} : QList<qreal>{3, 1};
    case penstyle::Dot: return thin ? QList<qreal>{3, 3} : QList<qreal>{1, 1};
    case penstyle::DashDot: return thin ? QList<qreal>{9, 6, 3, 6} : QList<qreal>{3, 1, 1, 1};
    case penstyle::DashDotDot: return thin ? QList<qreal>{9, 3, 3, 3, 3, 3} : QList<qreal>{3, 1, 1, 1, 1, 1};
    case penstyle::Alternate: return {1, 1};
    default: return {};
    }
}

// PS_USERSTYLE lengths (logical units) in pen widths; nothing usable gives a solid pen.
QList<qreal> userPattern(const PenSpec& spec, double widthInLogical)
{
    QList<qreal> pattern;
    double total = 0;
    for (double entry : spec.userDashes) {
        // Non-finite entries count as zero and each length is capped at 10000 widths; e.g. an
        // entry of 30 with a width of 10 logical units becomes 3.
        const double length = std::isfinite(entry) ? qBound(0.0, entry / widthInLogical, 1e4) : 0;
        pattern.append(length);
        total += length;
        if (pattern.size() == 16)
            break;
    }
    if (total <= 0)
        return {};
    // Lengths alternate on and off, so an odd list is repeated to keep the alternation; e.g.
    // {2,1,3} becomes {2,1,3,2,1,3}.
    if (pattern.size() % 2 == 1)
        pattern += QList<qreal>(pattern);
    return pattern;
}

} // namespace

double averageScale(const QTransform& toOutput)
{
    // The determinant is the transform's area factor, so its root is the geometric mean of the
    // axis scales; e.g. scales 2 and 8 give 4.
    const double scale = std::sqrt(std::abs(toOutput.determinant()));
    // A result of 0 makes every pen count as thin in toQPen.
    return std::isfinite(scale) ? scale : 0;
}

QPen toQPen(const PenSpec& spec, const QTransform& toOutput, double miterLimit, bool dashesAllowed)
{
    const quint32 style = spec.style & penstyle::StyleMask;
    if (style == penstyle::Null)
        return Qt::NoPen;
    QPen pen(spec.color);
    const double scale = averageScale(toOutput);
    // Zero, negative and NaN widths fail the `> 0` test. Otherwise the pen is thin when one pen
    // width covers at most one output pixel; e.g. width 3 at scale 0.25 is 0.75 pixels.
    const bool thin = !(spec.width > 0) || spec.width * scale <= 1.0 || !std::isfinite(spec.width);
    if (thin) {
        pen.setCosmetic(true);
        pen.setWidthF(1.0);
    } else {
        // Not thin implies scale is above zero, so the division is defined; the width stays in
        // logical units and is capped so it spans at most a million output pixels.
        pen.setWidthF(std::min({spec.width, MaxPenWidth, 1e6 / scale}));
    }
    pen.setCapStyle(capStyle(spec.style));
    pen.setJoinStyle(joinStyle(spec.style));
    // Non-finite limits and limits below 1 keep Qt's default; larger ones are capped at 1000.
    if (std::isfinite(miterLimit) && miterLimit >= 1)
        pen.setMiterLimit(qMin(miterLimit, 1000.0));
    if (!dashesAllowed)
        return pen;
    // Plain pens wider than a pixel are drawn solid, as GDI does; extended pens keep their dashes.
    const bool geometric = (spec.style & penstyle::Geometric) != 0;
    if (style == penstyle::UserStyle) {
        // A cosmetic pen's width is one output pixel, which is 1/scale logical units, so the user
        // lengths become pixel counts; the 1e-9 floor keeps a zero scale from dividing by zero.
        const QList<qreal> pattern = userPattern(spec, thin ? 1.0 / qMax(scale, 1e-9) : pen.widthF());
        if (!pattern.isEmpty())
            pen.setDashPattern(pattern);
    } else if (thin || geometric) {
        const QList<qreal> pattern = dashPattern(style, thin);
        if (!pattern.isEmpty())
            pen.setDashPattern(pattern);
    }
    return pen;
}

QBrush toQBrush(const BrushSpec& spec, const QTransform& toOutput)
{
    switch (spec.kind) {
    case BrushSpec::Kind::Null:
        return Qt::NoBrush;
    case BrushSpec::Kind::Hatched:
        return QBrush(spec.color, hatchPattern(spec.hatch));
    case BrushSpec::Kind::Pattern: {
        if (spec.pattern.isNull() || !toOutput.isInvertible())
            return QBrush(spec.color);
        QBrush brush(spec.pattern);
        // The brush transform is combined with the painter's, so the inverse cancels toOutput and
        // the pattern is laid from the output origin at one pattern pixel per output pixel.
        brush.setTransform(toOutput.inverted());
        return brush;
    }
    case BrushSpec::Kind::Solid:
        break;
    }
    return QBrush(spec.color);
}

QFont toQFont(const FontSpec& spec)
{
    QFont font;
    if (!spec.face.isEmpty())
        font.setFamilies({spec.face});
    // A zero or negative weight means the default and is taken as 400; other weights are clamped
    // to 1..1000.
    font.setWeight(QFont::Weight(spec.weight > 0 ? qBound(1, int(spec.weight), 1000) : 400));
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    return font;
}

} // namespace metafile
