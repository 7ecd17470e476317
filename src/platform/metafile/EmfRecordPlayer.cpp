/*
 * Interprets single enhanced-metafile records and turns them into calls on a GdiCanvas. play
 * offers each record to a chain of handlers by category: state, mapping, objects, polygons,
 * shapes, paths, clipping, text and bitmaps. The first handler that knows the type reads its
 * fields and drives the canvas. Created pens, brushes and fonts live in objects_ until they are
 * selected or deleted. Fields are read through ByteView, and most handlers check with fits that
 * the record holds them, skipping the record otherwise.
 */
#include "platform/metafile/EmfRecordPlayer.h"

#include <cmath>

#include "platform/metafile/AnsiText.h"
#include "platform/metafile/DibImage.h"
#include "platform/metafile/GdiRecordFields.h"

namespace metafile {

using namespace emfrecord;

namespace {

constexpr quint32 StockObjectFlag = 0x80000000u;
constexpr quint32 SrcCopy = 0x00CC0020;
constexpr qint64 MaxStyleEntries = 16;

QPointF pointlAt(ByteView r, qint64 at)
{
    return QPointF(r.i32(at), r.i32(at + 4));
}

QSizeF sizelAt(ByteView r, qint64 at)
{
    return QSizeF(r.i32(at), r.i32(at + 4));
}

QRectF rectlAt(ByteView r, qint64 at)
{
    return QRectF(QPointF(r.i32(at), r.i32(at + 4)), QPointF(r.i32(at + 8), r.i32(at + 12)));
}

// Points are POINTL (two 32-bit values) or, in the "16" records, POINTS.
// The caller has checked that they fit.
QPolygonF pointsAt(ByteView r, qint64 at, qint64 count, bool shortPoints)
{
    QPolygonF points;
    points.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        // POINTS pairs take 4 bytes; POINTL pairs take 8.
        if (shortPoints)
            points.append(QPointF(r.i16(at + 4 * i), r.i16(at + 4 * i + 2)));
        else
            points.append(pointlAt(r, at + 8 * i));
    }
    return points;
}

// Relies on the 16-bit point record types forming one contiguous range in emfrecord.
bool isShortPointRecord(quint32 type)
{
    return type >= EMR_POLYBEZIER16 && type <= EMR_POLYPOLYGON16;
}

// An XFORM, or nothing when it is not a usable affine transform.
std::optional<QTransform> xformAt(ByteView r, qint64 at)
{
    if (!r.fits(at, 24))
        return std::nullopt;
    // XFORM stores eM11, eM12, eM21, eM22, eDx and eDy, the same order QTransform's affine
    // constructor takes.
    const QTransform t(r.f32(at), r.f32(at + 4), r.f32(at + 8), r.f32(at + 12), r.f32(at + 16), r.f32(at + 20));
    const double values[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy(), t.determinant()};
    for (double v : values) {
        if (!std::isfinite(v))
            return std::nullopt;
    }
    // A singular transform is refused; callers then keep the old world transform or use identity.
    if (t.determinant() == 0)
        return std::nullopt;
    return t;
}

// A record gives its bitmap by offset and size fields: first the BITMAPINFO, then the bits.
ByteView recordDibInfo(ByteView r, qint64 fieldsAt)
{
    // Offsets count from the start of the record, so a bad offset or size gives an empty view
    // instead of bytes outside it.
    return r.sub(r.u32(fieldsAt), r.u32(fieldsAt + 4));
}

QImage recordDib(ByteView r, qint64 fieldsAt, quint32 usage, bool keepAlpha = false)
{
    const ByteView info = recordDibInfo(r, fieldsAt);
    const ByteView bits = r.sub(r.u32(fieldsAt + 8), r.u32(fieldsAt + 12));
    // An empty BITMAPINFO means there is no bitmap, and decodeDib is not attempted.
    if (info.size() == 0)
        return {};
    return decodeDib(info, bits, dibColorsOf(usage), keepAlpha);
}

QImage withTransparentColor(const QImage& image, const QColor& color)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb key = color.rgb() & 0x00FFFFFF;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // Matches on RGB among fully opaque pixels only, e.g. a red key turns every opaque
            // 0xFFFF0000 pixel transparent.
            if ((line[x] & 0x00FFFFFF) == key && qAlpha(line[x]) == 255)
                line[x] = 0;
        }
    }
    return result;
}

QString utf16At(ByteView r, qint64 at, qint64 count)
{
    QString text(count, Qt::Uninitialized);
    for (qint64 i = 0; i < count; ++i)
        text[i] = QChar(r.u16(at + 2 * i));
    return text;
}

} // namespace

void EmfRecordPlayer::play(quint32 type, ByteView record)
{
    // The chain stops at the first handler that claims the type, so a type claimed by an earlier
    // handler never reaches a later one.
    if (playState(type, record) || playMapping(type, record) || playObject(type, record)
        || playPoly(type, record) || playShape(type, record) || playPath(type, record)
        || playClipAndRegion(type, record) || playText(type, record))
        return;
    playBitmap(type, record);
    // Any other record changes nothing this player draws.
}

bool EmfRecordPlayer::playState(quint32 type, ByteView r)
{
    DcState& state = canvas_.state();
    // Most single-value records need the 4 bytes at offset 8; when they are missing, the record is
    // consumed without effect.
    const bool hasValue = r.fits(8, 4);
    switch (type) {
    case EMR_SAVEDC: canvas_.saveState(); return true;
    case EMR_RESTOREDC: if (hasValue) canvas_.restoreState(r.i32(8)); return true;
    case EMR_SETBKMODE:
        // Values other than the two known modes are ignored, so backgroundMode stays one of them.
        if (r.u32(8) == BackgroundTransparent || r.u32(8) == BackgroundOpaque)
            state.backgroundMode = int(r.u32(8));
        return true;
    case EMR_SETBKCOLOR: if (hasValue) state.backgroundColor = colorRefAt(r, 8); return true;
    case EMR_SETTEXTCOLOR: if (hasValue) state.textColor = colorRefAt(r, 8); return true;
    case EMR_SETTEXTALIGN: if (hasValue) state.textAlign = r.u32(8); return true;
    case EMR_SETPOLYFILLMODE:
        if (r.u32(8) == FillAlternate || r.u32(8) == FillWinding)
            state.polyFillMode = int(r.u32(8));
        return true;
    case EMR_SETROP2: if (hasValue) state.rop2 = int(r.u32(8) & 0xFF); return true;
    // 2 is the clockwise arc direction; any other value gives counter-clockwise.
    case EMR_SETARCDIRECTION: if (hasValue) state.clockwiseArcs = r.u32(8) == 2; return true;
    case EMR_MOVETOEX: if (r.fits(8, 8)) canvas_.moveTo(pointlAt(r, 8)); return true;
    default: return false;
    }
}

bool EmfRecordPlayer::playMapping(quint32 type, ByteView r)
{
    PageMapping& mapping = canvas_.state().mapping;
    const bool hasPair = r.fits(8, 8);
    switch (type) {
    case EMR_SETMAPMODE: mapping.setMode(int(r.u32(8))); return true;
    case EMR_SETWINDOWEXTEX: if (hasPair) mapping.setWindowExt(sizelAt(r, 8)); return true;
    case EMR_SETWINDOWORGEX: if (hasPair) mapping.setWindowOrg(pointlAt(r, 8)); return true;
    case EMR_SETVIEWPORTEXTEX: if (hasPair) mapping.setViewportExt(sizelAt(r, 8)); return true;
    case EMR_SETVIEWPORTORGEX: if (hasPair) mapping.setViewportOrg(pointlAt(r, 8)); return true;
    // The four values are numerator/denominator pairs for x and then y, passed as stored.
    case EMR_SCALEVIEWPORTEXTEX:
        if (r.fits(8, 16))
            mapping.scaleViewportExt(r.i32(8), r.i32(12), r.i32(16), r.i32(20));
        return true;
    case EMR_SCALEWINDOWEXTEX:
        if (r.fits(8, 16))
            mapping.scaleWindowExt(r.i32(8), r.i32(12), r.i32(16), r.i32(20));
        return true;
    case EMR_SETWORLDTRANSFORM:
        // A singular or non-finite XFORM is dropped and the old world transform is kept.
        if (const std::optional<QTransform> xform = xformAt(r, 8))
            canvas_.state().world = *xform;
        return true;
    case EMR_MODIFYWORLDTRANSFORM: modifyWorldTransform(r); return true;
    default: return false;
    }
}

void EmfRecordPlayer::modifyWorldTransform(ByteView r)
{
    enum { MWT_IDENTITY = 1, MWT_LEFTMULTIPLY = 2, MWT_RIGHTMULTIPLY = 3, MWT_SET = 4 };
    QTransform& world = canvas_.state().world;
    // The mode follows the 24-byte XFORM that starts at offset 8.
    const quint32 mode = r.u32(32);
    // Identity mode needs only the mode field, so a malformed XFORM does not block it.
    if (mode == MWT_IDENTITY && r.fits(32, 4)) {
        world = QTransform();
        return;
    }
    const std::optional<QTransform> xform = xformAt(r, 8);
    if (!xform || !r.fits(32, 4))
        return;
    // The record's transform applies before the current one when multiplied on the left.
    QTransform result = world;
    if (mode == MWT_LEFTMULTIPLY)
        result = *xform * world;
    else if (mode == MWT_RIGHTMULTIPLY)
        result = world * *xform;
    else if (mode == MWT_SET)
        result = *xform;
    // The product is checked again, since two usable transforms can still multiply into non-finite
    // or singular values.
    if (std::isfinite(result.determinant()) && result.determinant() != 0)
        world = result;
}

bool EmfRecordPlayer::playObject(quint32 type, ByteView r)
{
    switch (type) {
    case EMR_CREATEPEN:
        // The handle is at 8, then the LOGPEN style, a POINTL width of which only x is used, and
        // the colour at 24.
        if (r.fits(0, 28)) {
            PenSpec pen;
            pen.style = r.u32(12);
            pen.width = std::abs(double(r.i32(16)));
            pen.color = colorRefAt(r, 24);
            objects_.put(r.u32(8), pen);
        }
        return true;
    case EMR_EXTCREATEPEN: createExtPen(r); return true;
    case EMR_CREATEBRUSHINDIRECT:
        if (r.fits(0, 24))
            objects_.put(r.u32(8), brushFromLogBrush(r.u32(12), colorRefAt(r, 16), r.u32(20)));
        return true;
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT: createPatternBrush(r); return true;
    case EMR_EXTCREATEFONTINDIRECTW: createFont(r); return true;
    // A placeholder fills the palette's handle slot so later records naming that handle find an
    // entry.
    case EMR_CREATEPALETTE: if (r.fits(8, 4)) objects_.put(r.u32(8), OtherObject{}); return true;
    case EMR_SELECTOBJECT: if (r.fits(8, 4)) selectObject(r.u32(8)); return true;
    case EMR_DELETEOBJECT: if (r.fits(8, 4)) objects_.remove(r.u32(8)); return true;
    default: return false;
    }
}

void EmfRecordPlayer::selectObject(quint32 index)
{
    // The high bit marks stock objects, and the remaining bits are the stock index. Unknown stock
    // indices or handles select nothing.
    if (index & StockObjectFlag) {
        if (const std::optional<GdiObject> stock = stockObject(index & ~StockObjectFlag))
            selectIntoState(*stock, canvas_.state());
    } else if (const GdiObject* object = objects_.find(index)) {
        selectIntoState(*object, canvas_.state());
    }
}

void EmfRecordPlayer::createExtPen(ByteView r)
{
    constexpr quint32 TypeMask = 0x000F0000;
    if (!r.fits(0, 52))
        return;
    PenSpec pen;
    pen.style = r.u32(28);
    // Geometric pens get their stored width; cosmetic pens get width 0.
    const bool geometric = (pen.style & TypeMask) == penstyle::Geometric;
    pen.width = geometric ? double(r.u32(32)) : 0;
    pen.color = colorRefAt(r, 40);
    // A pen whose brush style is null draws nothing, so its style bits become Null while the other
    // bits are kept.
    if (r.u32(36) == brushstyle::Null)
        pen.style = (pen.style & ~penstyle::StyleMask) | penstyle::Null;
    // Dash entries are capped at MaxStyleEntries and stop early at the end of the record.
    const qint64 entries = qMin<qint64>(r.u32(48), MaxStyleEntries);
    for (qint64 i = 0; i < entries && r.fits(52 + 4 * i, 4); ++i)
        pen.userDashes.append(r.u32(52 + 4 * i));
    objects_.put(r.u32(8), pen);
}

// LOGFONTW: the face name is 32 UTF-16 code units at the end.
void EmfRecordPlayer::createFont(ByteView r)
{
    constexpr qint64 LogFontAt = 12;
    constexpr qint64 FaceAt = LogFontAt + 28;
    // The record must reach the face name. The name itself stops at the first NUL, after 32 units,
    // or at the record end.
    if (!r.fits(0, FaceAt))
        return;
    FontSpec font;
    font.height = r.i32(12);
    font.width = r.i32(16);
    font.escapement = r.i32(20);
    font.weight = r.i32(28);
    font.italic = r.u8(32) != 0;
    font.underline = r.u8(33) != 0;
    font.strikeOut = r.u8(34) != 0;
    font.charSet = r.u8(35);
    for (qint64 i = 0; i < 32 && r.fits(FaceAt + 2 * i, 2) && r.u16(FaceAt + 2 * i) != 0; ++i)
        font.face.append(QChar(r.u16(FaceAt + 2 * i)));
    font.face = font.face.trimmed();
    objects_.put(r.u32(8), font);
}

void EmfRecordPlayer::createPatternBrush(ByteView r)
{
    // Monochrome and DIB pattern brushes share a layout: usage at 12, then the four bitmap offset
    // and size fields from 16.
    if (r.fits(0, 32))
        objects_.put(r.u32(8), patternBrush(recordDib(r, 16, r.u32(12))));
}

bool EmfRecordPlayer::playPoly(quint32 type, ByteView r)
{
    const bool shortPoints = isShortPointRecord(type);
    const qint64 pointSize = shortPoints ? 4 : 8;
    switch (type) {
    case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
    case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16: {
        // The bounds occupy 8..24, then come the point count and, from 28, the points.
        const qint64 count = r.u32(24);
        // A 32-bit count times 8 fits easily in 64 bits, and no point is read until the whole run
        // fits.
        if (!r.fits(24, 4) || !r.fits(28, count * pointSize))
            return true;
        const QPolygonF points = pointsAt(r, 28, count, shortPoints);
        // Maps each 16-bit type to its 32-bit counterpart by a fixed offset, which works because
        // both groups list the same shapes in the same order.
        switch (shortPoints ? type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER) : type) {
        case EMR_POLYBEZIER: canvas_.polyBezier(points); break;
        case EMR_POLYGON: canvas_.polygon(points); break;
        case EMR_POLYLINE: canvas_.polyline(points); break;
        case EMR_POLYBEZIERTO: canvas_.polyBezierTo(points); break;
        case EMR_POLYLINETO: canvas_.polylineTo(points); break;
        }
        return true;
    }
    case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16: {
        const qint64 polyCount = r.u32(24);
        // The polygon count at 24 and the total point count at 28 must both be present; the
        // per-polygon counts follow from 32.
        if (!r.fits(24, 8) || !r.fits(32, polyCount * 4))
            return true;
        qint64 at = 32 + polyCount * 4;
        qint64 pointCount = 0;
        // The point total is summed from the per-polygon counts, not taken from the stored total
        // at 28. The whole point block is checked before any polygon is read.
        for (qint64 i = 0; i < polyCount; ++i)
            pointCount += r.u32(32 + 4 * i);
        if (!r.fits(at, pointCount * pointSize))
            return true;
        QList<QPolygonF> polys;
        polys.reserve(polyCount);
        for (qint64 i = 0; i < polyCount; ++i) {
            const qint64 count = r.u32(32 + 4 * i);
            polys.append(pointsAt(r, at, count, shortPoints));
            at += count * pointSize;
        }
        if (type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16)
            canvas_.polyPolygon(polys);
        else
            canvas_.polyPolyline(polys);
        return true;
    }
    default: return false;
    }
}

bool EmfRecordPlayer::playShape(quint32 type, ByteView r)
{
    switch (type) {
    case EMR_LINETO: if (r.fits(8, 8)) canvas_.lineTo(pointlAt(r, 8)); return true;
    case EMR_RECTANGLE: if (r.fits(8, 16)) canvas_.rectangle(rectlAt(r, 8)); return true;
    case EMR_ELLIPSE: if (r.fits(8, 16)) canvas_.ellipse(rectlAt(r, 8)); return true;
    // The SIZEL after the rectangle gives the width and height of the corner ellipse.
    case EMR_ROUNDRECT: if (r.fits(8, 24)) canvas_.roundRect(rectlAt(r, 8), sizelAt(r, 24)); return true;
    case EMR_ARC: case EMR_CHORD: case EMR_PIE:
        if (r.fits(8, 32)) {
            const ArcShape shape = type == EMR_ARC ? ArcShape::Arc : type == EMR_PIE ? ArcShape::Pie : ArcShape::Chord;
            canvas_.arc(rectlAt(r, 8), pointlAt(r, 24), pointlAt(r, 32), shape);
        }
        return true;
    case EMR_ARCTO:
        if (r.fits(8, 32))
            canvas_.arcTo(rectlAt(r, 8), pointlAt(r, 24), pointlAt(r, 32));
        return true;
    case EMR_ANGLEARC:
        // The record holds a centre, an unsigned radius, then the start and sweep angles as
        // floats.
        if (r.fits(8, 20))
            canvas_.angleArc(pointlAt(r, 8), r.u32(16), r.f32(20), r.f32(24));
        return true;
    case EMR_SETPIXELV: if (r.fits(8, 12)) canvas_.setPixel(pointlAt(r, 8), colorRefAt(r, 16)); return true;
    default: return false;
    }
}

bool EmfRecordPlayer::playPath(quint32 type, ByteView r)
{
    switch (type) {
    case EMR_BEGINPATH: canvas_.beginPath(); return true;
    case EMR_ENDPATH: canvas_.endPath(); return true;
    case EMR_CLOSEFIGURE: canvas_.closeFigure(); return true;
    case EMR_FILLPATH: canvas_.fillPath(); return true;
    case EMR_STROKEPATH: canvas_.strokePath(); return true;
    case EMR_STROKEANDFILLPATH: canvas_.strokeAndFillPath(); return true;
    case EMR_ABORTPATH: canvas_.abortPath(); return true;
    // The value is the combination mode used to merge the path into the clip.
    case EMR_SELECTCLIPPATH: if (r.fits(8, 4)) canvas_.selectClipPath(int(r.u32(8))); return true;
    default: return false;
    }
}

bool EmfRecordPlayer::playClipAndRegion(quint32 type, ByteView r)
{
    switch (type) {
    case EMR_INTERSECTCLIPRECT: if (r.fits(8, 16)) canvas_.intersectClipRect(rectlAt(r, 8)); return true;
    case EMR_EXCLUDECLIPRECT: if (r.fits(8, 16)) canvas_.excludeClipRect(rectlAt(r, 8)); return true;
    case EMR_EXTSELECTCLIPRGN: {
        // The region is kept in device pixels of the reference device.
        const qint64 size = r.u32(8);
        const int mode = int(r.u32(12));
        if (!r.fits(8, 8))
            return true;
        // A zero-size region in copy mode resets the clip. Otherwise, a region that readRegionData
        // can parse is combined using mode.
        if (size == 0 && mode == regionmode::Copy)
            canvas_.resetClip();
        else if (const auto rects = readRegionData(r.sub(16, size)))
            canvas_.combineClipRects(*rects, GdiCanvas::RectSpace::Device, mode);
        return true;
    }
    case EMR_FILLRGN: {
        // The region size is at 24, the brush handle at 28 and the region data at 32. Only an
        // object at that handle that is a brush is used.
        const GdiObject* brush = objects_.find(r.u32(28));
        const auto rects = readRegionData(r.sub(32, r.u32(24)));
        if (r.fits(0, 32) && rects && brush && std::holds_alternative<BrushSpec>(*brush))
            canvas_.fillRects(*rects, std::get<BrushSpec>(*brush));
        return true;
    }
    case EMR_PAINTRGN:
        // PAINTRGN uses the brush currently selected into the state.
        if (const auto rects = readRegionData(r.sub(28, r.u32(24))); rects && r.fits(0, 28))
            canvas_.fillRects(*rects, canvas_.state().brush);
        return true;
    default: return false;
    }
}

bool EmfRecordPlayer::playText(quint32 type, ByteView r)
{
    if (type == EMR_EXTTEXTOUTA || type == EMR_EXTTEXTOUTW)
        extTextOut(type, r);
    else if (type == EMR_SMALLTEXTOUT)
        smallTextOut(r);
    else
        return false;
    return true;
}

// EMRTEXT at offset 36: reference point, length, string offset, options,
// an optional rectangle, and the offset of the character advances.
void EmfRecordPlayer::extTextOut(quint32 type, ByteView r)
{
    if (!r.fits(0, 56))
        return;
    TextRun run;
    run.reference = pointlAt(r, 36);
    // The reference point is at 36, the character count at 44, and the string offset, counted from
    // the record start, at 48.
    const qint64 count = r.u32(44);
    const qint64 stringAt = r.u32(48);
    run.options = r.u32(52);
    qint64 dxOffsetAt = 56;
    // Without the NoRect option, a 16-byte rectangle sits at 56 and the offset of the advances
    // moves from 56 to 72; the check covers both.
    if (!(run.options & textoption::NoRect)) {
        if (!r.fits(56, 20))
            return;
        run.rect = rectlAt(r, 56);
        dxOffsetAt = 72;
    }
    const bool wide = type == EMR_EXTTEXTOUTW;
    // W records store UTF-16 units; A records store bytes in the selected font's character set.
    if (!r.fits(stringAt, count * (wide ? 2 : 1)))
        return;
    run.text = wide ? utf16At(r, stringAt, count)
                    : decodeAnsiText(QByteArrayView(r.data() + stringAt, count), canvas_.state().font.charSet);
    const qint64 dxAt = r.u32(dxOffsetAt);
    // With per-character dy the table holds dx,dy pairs, so the stride doubles and only each dx is
    // kept.
    const qint64 dxStep = (run.options & textoption::PerCharacterDy) ? 8 : 4;
    // A zero offset, a table past the record end, or a count of 0 leaves advances empty.
    if (count > 0 && dxAt > 0 && r.fits(dxOffsetAt, 4) && r.fits(dxAt, count * dxStep)) {
        for (qint64 i = 0; i < count; ++i)
            run.advances.append(r.i32(dxAt + dxStep * i));
    }
    canvas_.text(run);
}

void EmfRecordPlayer::smallTextOut(ByteView r)
{
    if (!r.fits(0, 36))
        return;
    TextRun run;
    run.reference = pointlAt(r, 8);
    const qint64 count = r.u32(16);
    run.options = r.u32(20);
    // The optional clip rectangle, then the text, start after the fixed fields at 36.
    qint64 at = 36;
    if (!(run.options & textoption::NoRect)) {
        if (!r.fits(at, 16))
            return;
        run.rect = rectlAt(r, at);
        at += 16;
    }
    // SmallChars marks one byte per character; otherwise the characters are UTF-16.
    const bool narrow = run.options & textoption::SmallChars;
    if (!r.fits(at, count * (narrow ? 1 : 2)))
        return;
    run.text = narrow ? decodeAnsiText(QByteArrayView(r.data() + at, count), canvas_.state().font.charSet)
                      : utf16At(r, at, count);
    canvas_.text(run);
}

bool EmfRecordPlayer::playBitmap(quint32 type, ByteView r)
{
    switch (type) {
    case EMR_BITBLT: case EMR_STRETCHBLT: case EMR_ALPHABLEND: case EMR_TRANSPARENTBLT: blit(type, r); return true;
    case EMR_STRETCHDIBITS: stretchDibits(r); return true;
    case EMR_SETDIBITSTODEVICE: setDibitsToDevice(r); return true;
    default: return false;
    }
}

// BitBlt, StretchBlt, AlphaBlend and TransparentBlt share one layout; the
// source rectangle is in the source's logical units, mapped by its transform.
void EmfRecordPlayer::blit(quint32 type, ByteView r)
{
    // BitBlt has no source width and height; the other three records carry them at 100..108.
    const qint64 needed = type == EMR_BITBLT ? 100 : 108;
    if (!r.fits(0, needed))
        return;
    const QRectF destination(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
    quint32 rop = r.u32(40);
    // AlphaBlend reuses offset 40 for its blend function, and TransparentBlt uses it for the key
    // colour. Neither is a raster operation, so both are drawn as a source copy.
    if (type == EMR_ALPHABLEND || type == EMR_TRANSPARENTBLT)
        rop = SrcCopy;
    if (r.u32(88) == 0) {                        // no source bitmap
        canvas_.patternBlit(destination, rop);
        return;
    }
    // Bit 0 of the format byte at 43 asks for per-pixel alpha, so the DIB keeps its alpha. Byte 42
    // is the constant opacity applied below.
    const bool sourceAlpha = type == EMR_ALPHABLEND && (r.u8(43) & 1);
    QImage image = recordDib(r, 84, r.u32(80), sourceAlpha);
    if (type == EMR_TRANSPARENTBLT && !image.isNull())
        image = withTransparentColor(image, colorRefAt(r, 40));
    // BitBlt copies one-to-one, so the source is as large as the destination.
    const double sourceWidth = type == EMR_BITBLT ? destination.width() : r.i32(100);
    const double sourceHeight = type == EMR_BITBLT ? destination.height() : r.i32(104);
    const QTransform sourceTransform = xformAt(r, 52).value_or(QTransform());
    // The source rectangle goes through the record's source XFORM, or identity when that XFORM is
    // unusable; a scale of 2 doubles it.
    const QRectF source = sourceTransform.mapRect(QRectF(r.i32(44), r.i32(48), sourceWidth, sourceHeight));
    // For example, a constant alpha of 128 gives an opacity of about 0.5.
    const qreal opacity = type == EMR_ALPHABLEND ? r.u8(42) / 255.0 : 1.0;
    canvas_.bitmap(destination, image, source, rop, opacity);
}

void EmfRecordPlayer::stretchDibits(ByteView r)
{
    if (!r.fits(0, 80))
        return;
    // The destination size is at 72..80, after the source rectangle and the bitmap fields.
    const QRectF destination(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
    const quint32 rop = r.u32(68);
    if (r.u32(52) == 0) {
        canvas_.patternBlit(destination, rop);
        return;
    }
    const QImage image = recordDib(r, 48, r.u32(64));
    const QRectF stored(r.i32(32), r.i32(36), r.i32(40), r.i32(44));
    // For bottom-up DIBs the stored source rectangle counts rows from the bitmap's bottom;
    // dibSourceRect converts it to the decoded image's top-down rows.
    canvas_.bitmap(destination, image, dibSourceRect(recordDibInfo(r, 48), image, stored), rop);
}

void EmfRecordPlayer::setDibitsToDevice(ByteView r)
{
    if (!r.fits(0, 76))
        return;
    const QImage image = recordDib(r, 48, r.u32(64));
    // The source size is also the destination size, since this record never stretches.
    const double width = r.i32(40), height = r.i32(44);
    const QRectF source = dibSourceRect(recordDibInfo(r, 48), image, QRectF(r.i32(32), r.i32(36), width, height));
    canvas_.bitmap(QRectF(r.i32(24), r.i32(28), width, height), image, source, SrcCopy);
}

} // namespace metafile
