/*
 * Decodes the parameters of single WMF records into calls on the GdiCanvas and its DcState, and
 * keeps created objects in a table where each create record takes the lowest free index. play
 * offers a record to each group handler in turn. The first handler that knows the function
 * consumes it even when its fields are too short, so a damaged record is skipped rather than
 * handed on. Coordinates are signed 16-bit logical values, often stored in reverse order, and ANSI
 * text is decoded with the selected font's character set.
 */
#include "platform/metafile/WmfRecordPlayer.h"

#include "platform/metafile/AnsiText.h"
#include "platform/metafile/DibImage.h"
#include "platform/metafile/GdiRecordFields.h"

namespace metafile {

using namespace wmfrecord;

namespace {

// The face name field holds at most 32 bytes, NUL-terminated when shorter.
constexpr qint64 FaceNameBytes = 32;

// A single point or size is stored y first; rectangles bottom first.
QPointF yxPointAt(ByteView p, qint64 at)
{
    // E.g. the words 40, 10 give the point (10, 40).
    return QPointF(p.i16(at + 2), p.i16(at));
}

QSizeF yxSizeAt(ByteView p, qint64 at)
{
    return QSizeF(p.i16(at + 2), p.i16(at));
}

QRectF reversedRectAt(ByteView p, qint64 at)
{
    // Stored bottom, right, top, left; e.g. the words 100, 200, 10, 20 give the rectangle from
    // (20,10) to (200,100).
    return QRectF(QPointF(p.i16(at + 6), p.i16(at + 4)), QPointF(p.i16(at + 2), p.i16(at)));
}

// Point arrays are x first. The caller has checked that they fit.
QPolygonF pointsAt(ByteView p, qint64 at, qint64 count)
{
    QPolygonF points;
    points.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        points.append(QPointF(p.i16(at + 4 * i), p.i16(at + 4 * i + 2)));
    return points;
}

// The old device-dependent Bitmap16 of META_CREATEPATTERNBRUSH; only monochrome ones are drawn.
QImage monochromeBitmap16(ByteView p)
{
    // Planes and bits per pixel are the bytes at 8 and 9, and both must be 1.
    constexpr qint64 BitsOffset = 10 + 18;   // header, then reserved bytes
    const int width = p.i16(2), height = p.i16(4), widthBytes = p.i16(6);
    // Each row takes widthBytes bytes, which must hold width bits; e.g. a width of 10 needs at
    // least 2. Bitmaps larger than MaxPatternSide are refused and give an empty image.
    if (!p.fits(0, BitsOffset) || p.u8(8) != 1 || p.u8(9) != 1 || width <= 0 || height <= 0
        || width > MaxPatternSide || height > MaxPatternSide || widthBytes * 8 < width
        || !p.fits(BitsOffset, qint64(widthBytes) * height))
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixels are packed most significant bit first; e.g. x = 10 reads bit 5 of the row's
            // second byte. Set bits are white, clear bits black.
            const bool set = (p.u8(BitsOffset + qint64(y) * widthBytes + x / 8) >> (7 - x % 8)) & 1;
            image.setPixel(x, y, set ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    }
    return image;
}

} // namespace

void WmfRecordPlayer::play(quint16 function, ByteView params, qint64 sizeWords)
{
    // The handlers return true once they recognise the function, so the chain stops at the first
    // match; playRegion is tried last.
    if (playState(function, params) || playMapping(function, params) || playObject(function, params)
        || playShape(function, params) || playText(function, params) || playBitmap(function, params, sizeWords))
        return;
    playRegion(function, params);
    // Any other record changes nothing this player draws.
}

bool WmfRecordPlayer::playState(quint16 function, ByteView p)
{
    DcState& state = canvas_.state();
    switch (function) {
    case META_SAVEDC: canvas_.saveState(); return true;
    case META_RESTOREDC:
        if (p.fits(0, 2))
            canvas_.restoreState(p.i16(0));
        return true;
    case META_SETBKMODE:
        // Values other than the two modes are ignored, keeping the previous mode; the fill-mode
        // record below does the same.
        if (p.u16(0) == BackgroundTransparent || p.u16(0) == BackgroundOpaque)
            state.backgroundMode = p.u16(0);
        return true;
    case META_SETBKCOLOR:
        if (p.fits(0, 4))
            state.backgroundColor = colorRefAt(p, 0);
        return true;
    case META_SETTEXTCOLOR:
        if (p.fits(0, 4))
            state.textColor = colorRefAt(p, 0);
        return true;
    case META_SETTEXTALIGN:
        if (p.fits(0, 2))
            state.textAlign = p.u16(0);
        return true;
    case META_SETPOLYFILLMODE:
        if (p.u16(0) == FillAlternate || p.u16(0) == FillWinding)
            state.polyFillMode = p.u16(0);
        return true;
    case META_SETROP2:
        if (p.fits(0, 2))
            state.rop2 = p.u16(0);
        return true;
    default: return false;
    }
}

bool WmfRecordPlayer::playMapping(quint16 function, ByteView p)
{
    PageMapping& mapping = canvas_.state().mapping;
    const bool hasPair = p.fits(0, 4);
    switch (function) {
    // PageMapping ignores modes outside MM_TEXT..MM_ANISOTROPIC.
    case META_SETMAPMODE: mapping.setMode(p.u16(0)); return true;
    case META_SETWINDOWORG: if (hasPair) mapping.setWindowOrg(yxPointAt(p, 0)); return true;
    case META_SETWINDOWEXT: if (hasPair) mapping.setWindowExt(yxSizeAt(p, 0)); return true;
    case META_SETVIEWPORTORG: if (hasPair) mapping.setViewportOrg(yxPointAt(p, 0)); return true;
    case META_SETVIEWPORTEXT: if (hasPair) mapping.setViewportExt(yxSizeAt(p, 0)); return true;
    case META_OFFSETWINDOWORG: if (hasPair) mapping.offsetWindowOrg(yxPointAt(p, 0)); return true;
    case META_OFFSETVIEWPORTORG: if (hasPair) mapping.offsetViewportOrg(yxPointAt(p, 0)); return true;
    case META_SCALEWINDOWEXT:
        // The words are stored yDenom, yNum, xDenom, xNum, so they are read backwards; PageMapping
        // ignores a zero denominator.
        if (p.fits(0, 8))
            mapping.scaleWindowExt(p.i16(6), p.i16(4), p.i16(2), p.i16(0));
        return true;
    case META_SCALEVIEWPORTEXT:
        if (p.fits(0, 8))
            mapping.scaleViewportExt(p.i16(6), p.i16(4), p.i16(2), p.i16(0));
        return true;
    default: return false;
    }
}

void WmfRecordPlayer::createObject(GdiObject object)
{
    // Filling the lowest free slot matches how later records refer to objects by index.
    objects_.addAtLowestFree(std::move(object));
}

// Every create record takes a slot, even a damaged one, so later indices stay right.
bool WmfRecordPlayer::playObject(quint16 function, ByteView p)
{
    switch (function) {
    case META_CREATEPENINDIRECT: {
        PenSpec pen;
        pen.style = p.u16(0);
        // Width is taken from the x word of a stored point and made positive; the word at offset 4
        // is not read, and the colour follows at 6.
        pen.width = qAbs(p.i16(2));
        pen.color = colorRefAt(p, 6);
        createObject(pen);
        return true;
    }
    case META_CREATEBRUSHINDIRECT:
        // Style, colour and hatch sit at offsets 0, 2 and 6.
        createObject(brushFromLogBrush(p.u16(0), colorRefAt(p, 2), p.u16(6)));
        return true;
    case META_CREATEFONTINDIRECT: createFont(p); return true;
    // A palette only occupies a slot, so the indices of later objects stay right.
    case META_CREATEPALETTE: createObject(OtherObject{}); return true;
    case META_CREATEPATTERNBRUSH:
    case META_DIBCREATEPATTERNBRUSH: createPatternBrush(function, p); return true;
    case META_SELECTOBJECT:
        // An index with no object is ignored, leaving the current selection.
        if (const GdiObject* object = objects_.find(p.u16(0)); object && p.fits(0, 2))
            selectIntoState(*object, canvas_.state());
        return true;
    case META_DELETEOBJECT:
        if (p.fits(0, 2))
            objects_.remove(p.u16(0));
        return true;
    default: return false;
    }
}

void WmfRecordPlayer::createFont(ByteView p)
{
    FontSpec font;
    font.height = p.i16(0);
    font.width = p.i16(2);
    font.escapement = p.i16(4);
    font.weight = p.i16(8);
    font.italic = p.u8(10) != 0;
    font.underline = p.u8(11) != 0;
    font.strikeOut = p.u8(12) != 0;
    font.charSet = p.u8(13);
    // A record shorter than 18 bytes gives an empty face; otherwise the name is read up to its
    // first NUL or 32 bytes, whichever comes first.
    const ByteView face = p.sub(18, qMin<qint64>(FaceNameBytes, qMax<qint64>(0, p.size() - 18)));
    qint64 length = 0;
    while (length < face.size() && face.u8(length) != 0)
        ++length;
    font.face = decodeAnsiText(QByteArrayView(face.data(), length), font.charSet).trimmed();
    createObject(font);
}

void WmfRecordPlayer::createPatternBrush(quint16 function, ByteView p)
{
    QImage pattern;
    // In the DIB form a style of brushstyle::Pattern carries no DIB to decode, so the image stays
    // null and patternBrush makes its grey fallback; the second word says how colour indices are
    // read.
    if (function == META_DIBCREATEPATTERNBRUSH && p.u16(0) != brushstyle::Pattern)
        pattern = decodePackedDib(p.from(4), dibColorsOf(p.u16(2)));
    else if (function == META_CREATEPATTERNBRUSH)
        pattern = monochromeBitmap16(p);
    createObject(patternBrush(pattern));
}

bool WmfRecordPlayer::playShape(quint16 function, ByteView p)
{
    switch (function) {
    case META_MOVETO: if (p.fits(0, 4)) canvas_.moveTo(yxPointAt(p, 0)); return true;
    case META_LINETO: if (p.fits(0, 4)) canvas_.lineTo(yxPointAt(p, 0)); return true;
    case META_RECTANGLE: if (p.fits(0, 8)) canvas_.rectangle(reversedRectAt(p, 0)); return true;
    case META_ELLIPSE: if (p.fits(0, 8)) canvas_.ellipse(reversedRectAt(p, 0)); return true;
    case META_ROUNDRECT:
        if (p.fits(0, 12))
            canvas_.roundRect(reversedRectAt(p, 4), yxSizeAt(p, 0));
        return true;
    case META_ARC:
    case META_PIE:
    case META_CHORD:
        if (p.fits(0, 16)) {
            const ArcShape shape = function == META_ARC ? ArcShape::Arc
                : function == META_PIE                  ? ArcShape::Pie
                                                        : ArcShape::Chord;
            // The two y-first points come before the rectangle; the one at offset 4 is passed
            // first.
            canvas_.arc(reversedRectAt(p, 8), yxPointAt(p, 4), yxPointAt(p, 0), shape);
        }
        return true;
    case META_POLYGON:
    case META_POLYLINE: {
        const qint64 count = p.u16(0);
        // The count comes from the first word; the x-first points of 4 bytes each must all fit, or
        // nothing is drawn.
        if (p.fits(0, 2) && p.fits(2, count * 4)) {
            const QPolygonF points = pointsAt(p, 2, count);
            function == META_POLYGON ? canvas_.polygon(points) : canvas_.polyline(points);
        }
        return true;
    }
    case META_POLYPOLYGON: {
        const qint64 polygonCount = p.u16(0);
        if (!p.fits(2, polygonCount * 2))
            return true;
        qint64 pointCount = 0;
        // Each count is at most 65535, so the sum cannot overflow qint64.
        for (qint64 i = 0; i < polygonCount; ++i)
            pointCount += p.u16(2 + 2 * i);
        qint64 at = 2 + polygonCount * 2;
        // All points must fit before any polygon is built, so a short record draws nothing at all.
        if (!p.fits(at, pointCount * 4))
            return true;
        QList<QPolygonF> polygons;
        for (qint64 i = 0; i < polygonCount; ++i) {
            const qint64 count = p.u16(2 + 2 * i);
            polygons.append(pointsAt(p, at, count));
            at += count * 4;
        }
        canvas_.polyPolygon(polygons);
        return true;
    }
    case META_SETPIXEL:
        if (p.fits(0, 8))
            canvas_.setPixel(yxPointAt(p, 4), colorRefAt(p, 0));
        return true;
    case META_PATBLT:
        if (p.fits(0, 12))
            canvas_.patternBlit(QRectF(p.i16(10), p.i16(8), p.i16(6), p.i16(4)), p.u32(0));
        return true;
    default: return false;
    }
}

bool WmfRecordPlayer::playText(quint16 function, ByteView p)
{
    if (function == META_TEXTOUT)
        textOut(p);
    else if (function == META_EXTTEXTOUT)
        extTextOut(p);
    else
        return false;
    return true;
}

// The string is padded to a whole number of 16-bit words.
void WmfRecordPlayer::textOut(ByteView p)
{
    const qint64 length = p.u16(0);
    // The string is padded to an even length; e.g. length 5 pads to 6, putting the point at offset
    // 8.
    const qint64 padded = length + (length & 1);
    if (!p.fits(2, padded + 4))
        return;
    TextRun run;
    run.text = decodeAnsiText(QByteArrayView(p.data() + 2, length), canvas_.state().font.charSet);
    run.reference = yxPointAt(p, 2 + padded);
    canvas_.text(run);
}

void WmfRecordPlayer::extTextOut(ByteView p)
{
    if (!p.fits(0, 8))
        return;
    TextRun run;
    run.reference = yxPointAt(p, 0);
    const qint64 length = p.u16(4);
    run.options = p.u16(6);
    qint64 at = 8;
    // The rectangle is present only when the Opaque or Clipped option is set.
    if (run.options & (textoption::Opaque | textoption::Clipped)) {
        if (!p.fits(at, 8))
            return;
        // Unlike the reversed rectangles elsewhere, this one is stored left, top, right, bottom.
        run.rect = QRectF(QPointF(p.i16(at), p.i16(at + 2)), QPointF(p.i16(at + 4), p.i16(at + 6)));
        at += 8;
    }
    if (!p.fits(at, length))
        return;
    run.text = decodeAnsiText(QByteArrayView(p.data() + at, length), canvas_.state().font.charSet);
    // The advance array follows the string padded to a whole word; e.g. a 3-byte string at 8 puts
    // it at 12.
    const qint64 dxAt = at + length + (length & 1);
    // Advances are taken only when every one of them fits; otherwise the run has none.
    if (length > 0 && p.fits(dxAt, length * 2)) {
        for (qint64 i = 0; i < length; ++i)
            run.advances.append(p.i16(dxAt + 2 * i));
    }
    canvas_.text(run);
}

bool WmfRecordPlayer::playBitmap(quint16 function, ByteView p, qint64 sizeWords)
{
    // The forms without a bitmap are exactly (function >> 8) + 3 words long.
    const bool withoutBitmap = sizeWords == (function >> 8) + 3;
    switch (function) {
    case META_DIBBITBLT:
        if (withoutBitmap) {
            // The bitmap-less form fills the destination through patternBlit with the 32-bit
            // raster operation at offset 0.
            if (p.fits(0, 18))
                canvas_.patternBlit(QRectF(p.i16(16), p.i16(14), p.i16(12), p.i16(10)), p.u32(0));
        } else if (p.fits(0, 16)) {
            // The packed DIB follows the 16 bytes of fields, and its colours are read as RGB.
            const QImage image = decodePackedDib(p.from(16), DibColors::Rgb);
            // This form has no separate source size, so the source and destination share width and
            // height.
            const double width = p.i16(10), height = p.i16(8);
            canvas_.bitmap(QRectF(p.i16(14), p.i16(12), width, height), image,
                           QRectF(p.i16(6), p.i16(4), width, height), p.u32(0));
        }
        return true;
    case META_DIBSTRETCHBLT:
        if (withoutBitmap) {
            if (p.fits(0, 22))
                canvas_.patternBlit(QRectF(p.i16(20), p.i16(18), p.i16(16), p.i16(14)), p.u32(0));
        } else if (p.fits(0, 20)) {
            const QImage image = decodePackedDib(p.from(20), DibColors::Rgb);
            canvas_.bitmap(QRectF(p.i16(18), p.i16(16), p.i16(14), p.i16(12)), image,
                           QRectF(p.i16(10), p.i16(8), p.i16(6), p.i16(4)), p.u32(0));
        }
        return true;
    case META_STRETCHDIB:
        if (p.fits(0, 22)) {
            const ByteView dib = p.from(22);
            // The word at offset 4 says how the DIB's colour indices are read.
            const QImage image = decodePackedDib(dib, dibColorsOf(p.u16(4)));
            canvas_.bitmap(QRectF(p.i16(20), p.i16(18), p.i16(16), p.i16(14)), image,
                           dibSourceRect(dib, image, QRectF(p.i16(12), p.i16(10), p.i16(8), p.i16(6))), p.u32(0));
        }
        return true;
    case META_SETDIBTODEV:
        if (p.fits(0, 18)) {
            constexpr quint32 SrcCopy = 0x00CC0020;
            const ByteView dib = p.from(18);
            const QImage image = decodePackedDib(dib, dibColorsOf(p.u16(0)));
            const double width = p.i16(12), height = p.i16(10);
            canvas_.bitmap(QRectF(p.i16(16), p.i16(14), width, height), image,
                           dibSourceRect(dib, image, QRectF(p.i16(8), p.i16(6), width, height)), SrcCopy);
        }
        return true;
    default: return false;
    }
}

const RegionSpec* WmfRecordPlayer::regionAt(quint32 index) const
{
    const GdiObject* object = objects_.find(index);
    // Gives null when the index is empty or holds an object other than a region.
    return object ? std::get_if<RegionSpec>(object) : nullptr;
}

bool WmfRecordPlayer::playRegion(quint16 function, ByteView p)
{
    switch (function) {
    case META_CREATEREGION: createRegion(p); return true;
    case META_SELECTCLIPREGION:
        // An index that names no region, or a record too short for it, clears the clip instead.
        if (const RegionSpec* region = regionAt(p.u16(0)); region && p.fits(0, 2))
            canvas_.combineClipRects(region->rects, GdiCanvas::RectSpace::Logical, regionmode::Copy);
        else
            canvas_.resetClip();
        return true;
    case META_FILLREGION: {
        const RegionSpec* region = regionAt(p.u16(0));
        const GdiObject* brush = objects_.find(p.u16(2));
        // The second word names the brush, which must really hold a BrushSpec.
        if (region && brush && p.fits(0, 4) && std::holds_alternative<BrushSpec>(*brush))
            canvas_.fillRects(region->rects, std::get<BrushSpec>(*brush));
        return true;
    }
    case META_PAINTREGION:
        if (const RegionSpec* region = regionAt(p.u16(0)); region && p.fits(0, 2))
            canvas_.fillRects(region->rects, canvas_.state().brush);
        return true;
    default: return false;
    }
}

// A region is a list of scans: horizontal bands each holding left/right pairs.
void WmfRecordPlayer::createRegion(ByteView p)
{
    constexpr qint64 ScansOffset = 22;
    RegionSpec region;
    // The scan count is at offset 10, and the scans start at byte 22.
    const qint64 scanCount = p.u16(10);
    qint64 at = ScansOffset;
    for (qint64 scan = 0; scan < scanCount && p.fits(at, 6); ++scan) {
        // Each scan holds a count word, top, bottom, `values` x coordinates and a trailing count
        // word.
        const qint64 values = p.u16(at);
        const double top = p.i16(at + 2), bottom = p.i16(at + 4);
        // A scan that runs past the data ends the reading, and the rectangles read so far are
        // kept.
        if (!p.fits(at + 6, values * 2 + 2))
            break;
        // Coordinates pair up as left and right; an odd last value is ignored.
        for (qint64 i = 0; i + 1 < values; i += 2)
            region.rects.append(QRectF(QPointF(p.i16(at + 6 + 2 * i), top), QPointF(p.i16(at + 8 + 2 * i), bottom)));
        // E.g. a scan with 4 values spans 6 + 8 + 2 = 16 bytes.
        at += 6 + values * 2 + 2;
    }
    // Some writers give only the bounding box.
    if (scanCount == 0 && p.fits(14, 8))
        region.rects.append(QRectF(QPointF(p.i16(14), p.i16(16)), QPointF(p.i16(18), p.i16(20))));
    // The region takes a slot even when no rectangles were read, keeping later indices right.
    createObject(region);
}

} // namespace metafile
