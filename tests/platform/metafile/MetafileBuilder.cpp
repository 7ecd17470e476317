/*
 * Encodes test metafiles by hand. Bytes appends little-endian integers, floats and colours to a
 * growing buffer, and every other writer here is built from its chained calls. WmfBuilder and
 * EmfBuilder collect finished records in records_ as drawing calls are made. finish then wraps
 * them with a file header and an end record, filling in the sizes and counts known only at that
 * point. record derives each record's size from its padded parameters, while rawRecord writes
 * whatever size it is given.
 */
#include "MetafileBuilder.h"

#include <cstring>

namespace metafiletest {

Bytes& Bytes::u8(quint8 v)
{
    data_.append(char(v));
    return *this;
}

Bytes& Bytes::u16(quint16 v)
{
    // Low byte first; u32 and the signed writers build on this, so every multi-byte field is
    // little-endian.
    return u8(v & 0xFF).u8(v >> 8);
}

Bytes& Bytes::u32(quint32 v)
{
    return u16(v & 0xFFFF).u16(v >> 16);
}

Bytes& Bytes::f32(float v)
{
    quint32 bits;
    // Copies the float's bit pattern instead of converting its value to an integer.
    std::memcpy(&bits, &v, sizeof bits);
    return u32(bits);
}

Bytes& Bytes::color(const QColor& c)
{
    // Red, green, blue, zero: the reverse of the blue-first colour table entries written for DIBs.
    return u8(c.red()).u8(c.green()).u8(c.blue()).u8(0);
}

Bytes& Bytes::raw(const QByteArray& bytes)
{
    data_.append(bytes);
    return *this;
}

Bytes& Bytes::padTo(int multiple)
{
    // Appends zero bytes until the size is a multiple of `multiple`; an already aligned buffer is
    // left as it is.
    while (data_.size() % multiple != 0)
        data_.append('\0');
    return *this;
}

QByteArray dibHeader(qint32 width, qint32 height, quint16 bitCount, quint32 compression, quint32 colorsUsed)
{
    // Forty bytes: header size 40, width, height, one plane, bit count, compression, a zero image
    // size, two fields of 3780, the colour count and a final zero. A negative height passes
    // through unchanged, which is how top-down bitmaps are written.
    return Bytes().u32(40).i32(width).i32(height).u16(1).u16(bitCount).u32(compression).u32(0).i32(3780).i32(3780)
        .u32(colorsUsed).u32(0);
}

QByteArray dib24Rows(const QImage& image)
{
    Bytes rows;
    // Starts at the last image row so the output is bottom-up; a 2-pixel row is 6 bytes, padded to
    // 8.
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            rows.u8(qBlue(p)).u8(qGreen(p)).u8(qRed(p));
        }
        rows.padTo(4);
    }
    return rows;
}

QByteArray packedDib24(const QImage& image)
{
    // No colour table is written, which matches 24-bit rows with colorsUsed left at 0.
    return dibHeader(image.width(), image.height(), 24) + dib24Rows(image);
}

// ---- WMF ----

WmfBuilder WmfBuilder::placeable(QRect bounds, quint16 unitsPerInch)
{
    Bytes header;
    // Right and bottom are written one past the QRect's inclusive edges, so QRect(0, 0, 100, 100)
    // is stored as 0, 0, 100, 100.
    header.u32(0x9AC6CDD7).u16(0).i16(bounds.left()).i16(bounds.top()).i16(bounds.right() + 1)
        .i16(bounds.bottom() + 1).u16(unitsPerInch).u32(0);
    quint16 checksum = 0;
    // The checksum is the XOR of the ten 16-bit words in the first 20 bytes; appending it makes
    // the header 22 bytes.
    for (int i = 0; i < 20; i += 2)
        checksum ^= quint16(quint8(header.data()[i]) | (quint8(header.data()[i + 1]) << 8));
    header.u16(checksum);
    WmfBuilder builder;
    builder.placeable_ = header;
    return builder;
}

WmfBuilder WmfBuilder::plain()
{
    return WmfBuilder();
}

WmfBuilder& WmfBuilder::rawRecord(quint32 sizeWords, quint16 function, const QByteArray& params)
{
    // The size counts 16-bit words of the whole record, including the four-byte size and two-byte
    // function; largestRecord_ keeps the biggest for the file header.
    records_ += Bytes().u32(sizeWords).u16(function).raw(params).data();
    largestRecord_ = qMax(largestRecord_, sizeWords);
    return *this;
}

WmfBuilder& WmfBuilder::record(quint16 function, const QByteArray& params)
{
    QByteArray padded = params;
    // Odd parameters get one zero byte so the size in words is exact: 5 bytes become 6, giving 3 +
    // 3 = 6 words.
    if (padded.size() % 2)
        padded.append('\0');
    return rawRecord(quint32(3 + padded.size() / 2), function, padded);
}

WmfBuilder& WmfBuilder::words(quint16 function, std::initializer_list<int> values)
{
    Bytes params;
    // Each value is truncated to a signed 16-bit field.
    for (int v : values)
        params.i16(qint16(v));
    return record(function, params);
}

WmfBuilder& WmfBuilder::setMapMode(int mode) { return words(0x0103, {mode}); }

WmfBuilder& WmfBuilder::setWindow(QPoint origin, QSize extent)
{
    // Y is written before x and height before width, the reverse of the argument order.
    words(0x020B, {origin.y(), origin.x()});
    return words(0x020C, {extent.height(), extent.width()});
}

WmfBuilder& WmfBuilder::setViewport(QPoint origin, QSize extent)
{
    words(0x020D, {origin.y(), origin.x()});
    return words(0x020E, {extent.height(), extent.width()});
}

WmfBuilder& WmfBuilder::createBrush(const QColor& color, int style, int hatch)
{
    return record(0x02FC, Bytes().u16(style).color(color).u16(hatch));
}

WmfBuilder& WmfBuilder::createPen(const QColor& color, int width, int style)
{
    return record(0x02FA, Bytes().u16(style).i16(width).i16(0).color(color));
}

WmfBuilder& WmfBuilder::createFont(int height, const QByteArray& face)
{
    Bytes font;
    // Fixed fields: the height, three zero fields, 400, then eight single zero bytes.
    font.i16(height).i16(0).i16(0).i16(0).i16(400).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
    // The face is cut to 31 bytes before the terminator is added, so the name takes at most 32
    // bytes.
    QByteArray name = face.left(31);
    name.append('\0');
    return record(0x02FB, font.raw(name));
}

WmfBuilder& WmfBuilder::selectObject(int index) { return words(0x012D, {index}); }
WmfBuilder& WmfBuilder::deleteObject(int index) { return words(0x01F0, {index}); }

WmfBuilder& WmfBuilder::rectangle(int left, int top, int right, int bottom)
{
    // Coordinates go in reverse, bottom first and left last, like the window and viewport records.
    return words(0x041B, {bottom, right, top, left});
}

WmfBuilder& WmfBuilder::ellipse(int left, int top, int right, int bottom)
{
    return words(0x0418, {bottom, right, top, left});
}

static QByteArray wmfPoints(const QPolygon& points)
{
    Bytes bytes;
    // A 16-bit point count, then each point as x, y in 16 bits; wider coordinates are truncated.
    bytes.i16(qint16(points.size()));
    for (const QPoint& p : points)
        bytes.i16(qint16(p.x())).i16(qint16(p.y()));
    return bytes;
}

WmfBuilder& WmfBuilder::polygon(const QPolygon& points) { return record(0x0324, wmfPoints(points)); }
WmfBuilder& WmfBuilder::polyline(const QPolygon& points) { return record(0x0325, wmfPoints(points)); }

WmfBuilder& WmfBuilder::textOut(QPoint at, const QByteArray& text)
{
    Bytes params;
    // Byte count, the text padded to even length, then the position with y first.
    params.u16(quint16(text.size())).raw(text).padTo(2).i16(at.y()).i16(at.x());
    return record(0x0521, params);
}

WmfBuilder& WmfBuilder::setTextColor(const QColor& color) { return record(0x0209, Bytes().color(color)); }
WmfBuilder& WmfBuilder::setBkMode(int mode) { return words(0x0102, {mode}); }
WmfBuilder& WmfBuilder::saveDc() { return record(0x001E, {}); }
WmfBuilder& WmfBuilder::restoreDc(int which) { return words(0x0127, {which}); }

WmfBuilder& WmfBuilder::stretchDib(QRect destination, const QByteArray& packedDib, QSize source)
{
    Bytes params;
    // The fixed 32-bit value is followed by a zero, the source height and width, a zero source
    // origin, the destination height, width, y and x, and then the packed DIB.
    params.u32(0x00CC0020).u16(0).i16(source.height()).i16(source.width()).i16(0).i16(0)
        .i16(destination.height()).i16(destination.width()).i16(destination.y()).i16(destination.x()).raw(packedDib);
    return record(0x0F43, params);
}

QByteArray WmfBuilder::finish() const
{
    const QByteArray eof = Bytes().u32(3).u16(0);
    // The 18-byte header, the records and the 6-byte end record, counted in words; the placeable
    // header is left out of this total.
    const quint32 totalWords = quint32((18 + records_.size() + eof.size()) / 2);
    Bytes header;
    // In order: type 1, header length of 9 words, version 0x0300, total size, 16 objects, largest
    // record in words, and a zero. largestRecord_ starts at 3 so the 3-word end record is covered
    // when no record is larger.
    header.u16(1).u16(9).u16(0x0300).u32(totalWords).u16(16).u32(largestRecord_).u16(0);
    return placeable_ + header.data() + records_ + eof;
}

// ---- EMF ----

EmfBuilder::EmfBuilder(QRect bounds, QRect frame, QSize devicePixels, QSize deviceMillimetres)
{
    // 88 bytes. The file size at byte 48 and the record count at byte 52 start as zero and are
    // patched in finish. Bounds are stored inclusive, while the frame gets one added to its right
    // and bottom.
    header_ = Bytes()
                  .u32(1).u32(88)
                  .i32(bounds.left()).i32(bounds.top()).i32(bounds.right()).i32(bounds.bottom())
                  .i32(frame.left()).i32(frame.top()).i32(frame.right() + 1).i32(frame.bottom() + 1)
                  .u32(0x464D4520).u32(0x10000).u32(0).u32(0).u16(16).u16(0).u32(0).u32(0).u32(0)
                  .i32(devicePixels.width()).i32(devicePixels.height())
                  .i32(deviceMillimetres.width()).i32(deviceMillimetres.height());
}

EmfBuilder& EmfBuilder::rawRecord(quint32 type, quint32 claimedSize, const QByteArray& payload)
{
    records_ += Bytes().u32(type).u32(claimedSize).raw(payload).data();
    // recordCount_ starts at 1 for the header record and grows by one for every record, including
    // those with a false size.
    ++recordCount_;
    return *this;
}

EmfBuilder& EmfBuilder::record(quint32 type, const QByteArray& payload)
{
    QByteArray padded = payload;
    // The payload is padded to four bytes, and the size includes the 8 bytes of type and size: a
    // 6-byte payload gives 8 + 8 = 16.
    while (padded.size() % 4)
        padded.append('\0');
    return rawRecord(type, quint32(8 + padded.size()), padded);
}

EmfBuilder& EmfBuilder::setMapMode(int mode) { return record(17, Bytes().u32(mode)); }
EmfBuilder& EmfBuilder::setWindowExt(QSize e) { return record(9, Bytes().i32(e.width()).i32(e.height())); }
EmfBuilder& EmfBuilder::setViewportExt(QSize e) { return record(11, Bytes().i32(e.width()).i32(e.height())); }

EmfBuilder& EmfBuilder::setWorldTransform(const QTransform& t)
{
    // Six 32-bit floats: m11, m12, m21, m22, then the translation dx, dy.
    return record(35, Bytes().f32(t.m11()).f32(t.m12()).f32(t.m21()).f32(t.m22()).f32(t.dx()).f32(t.dy()));
}

EmfBuilder& EmfBuilder::createBrush(quint32 handle, const QColor& color, int style, int hatch)
{
    return record(39, Bytes().u32(handle).u32(style).color(color).u32(hatch));
}

EmfBuilder& EmfBuilder::createPen(quint32 handle, const QColor& color, int width, int style)
{
    return record(38, Bytes().u32(handle).u32(style).i32(width).i32(0).color(color));
}

EmfBuilder& EmfBuilder::createFont(quint32 handle, int height, const QString& face)
{
    Bytes font;
    font.u32(handle).i32(height).i32(0).i32(0).i32(0).i32(400).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
    // The face always fills 32 UTF-16 units: shorter names are zero-filled and longer ones are cut
    // at 32 characters.
    for (int i = 0; i < 32; ++i)
        font.u16(i < face.size() ? face[i].unicode() : 0);
    return record(82, font);
}

EmfBuilder& EmfBuilder::selectObject(quint32 handle) { return record(37, Bytes().u32(handle)); }
EmfBuilder& EmfBuilder::deleteObject(quint32 handle) { return record(40, Bytes().u32(handle)); }

EmfBuilder& EmfBuilder::rectangle(int left, int top, int right, int bottom)
{
    return record(43, Bytes().i32(left).i32(top).i32(right).i32(bottom));
}

EmfBuilder& EmfBuilder::ellipse(int left, int top, int right, int bottom)
{
    return record(42, Bytes().i32(left).i32(top).i32(right).i32(bottom));
}

static QByteArray emfPoints(const QPolygon& points, bool shortPoints)
{
    // The bounding box comes first, inclusive as QPolygon::boundingRect gives it, followed by the
    // point count and the points in 16 or 32 bits.
    const QRect box = points.boundingRect();
    Bytes bytes;
    bytes.i32(box.left()).i32(box.top()).i32(box.right()).i32(box.bottom()).u32(quint32(points.size()));
    for (const QPoint& p : points) {
        if (shortPoints)
            bytes.i16(qint16(p.x())).i16(qint16(p.y()));
        else
            bytes.i32(p.x()).i32(p.y());
    }
    return bytes;
}

EmfBuilder& EmfBuilder::polygon(const QPolygon& points) { return record(3, emfPoints(points, false)); }
EmfBuilder& EmfBuilder::polygon16(const QPolygon& points) { return record(86, emfPoints(points, true)); }
EmfBuilder& EmfBuilder::polyline(const QPolygon& points) { return record(4, emfPoints(points, false)); }
EmfBuilder& EmfBuilder::polyBezier16(const QPolygon& points) { return record(85, emfPoints(points, true)); }
EmfBuilder& EmfBuilder::moveTo(QPoint p) { return record(27, Bytes().i32(p.x()).i32(p.y())); }
EmfBuilder& EmfBuilder::lineTo(QPoint p) { return record(54, Bytes().i32(p.x()).i32(p.y())); }
EmfBuilder& EmfBuilder::beginPath() { return record(59, {}); }
EmfBuilder& EmfBuilder::endPath() { return record(60, {}); }
// Bounds of 0, 0, -1, -1, the same empty box that textOut and stretchDibits write.
EmfBuilder& EmfBuilder::fillPath() { return record(62, Bytes().i32(0).i32(0).i32(-1).i32(-1)); }

EmfBuilder& EmfBuilder::intersectClipRect(int left, int top, int right, int bottom)
{
    return record(30, Bytes().i32(left).i32(top).i32(right).i32(bottom));
}

EmfBuilder& EmfBuilder::saveDc() { return record(33, {}); }
EmfBuilder& EmfBuilder::restoreDc(int which) { return record(34, Bytes().i32(which)); }

EmfBuilder& EmfBuilder::textOut(QPoint at, const QString& text)
{
    // Counted from the record start: 8 bytes of type and size plus the 68 payload bytes written
    // before the text.
    constexpr quint32 StringOffset = 76;
    Bytes payload;
    payload.i32(0).i32(0).i32(-1).i32(-1).u32(1).f32(1).f32(1)
        .i32(at.x()).i32(at.y()).u32(quint32(text.size())).u32(StringOffset).u32(0)
        .i32(0).i32(0).i32(-1).i32(-1).u32(0);
    for (QChar c : text)
        payload.u16(c.unicode());
    return record(84, payload);
}

EmfBuilder& EmfBuilder::setTextColor(const QColor& color) { return record(24, Bytes().color(color)); }
EmfBuilder& EmfBuilder::setBkMode(int mode) { return record(18, Bytes().u32(mode)); }

EmfBuilder& EmfBuilder::stretchDibits(QRect destination, const QByteArray& info, const QByteArray& bits, QSize source)
{
    // 8 bytes of type and size plus 72 bytes of fixed fields. info starts at this offset and bits
    // follow it directly.
    constexpr quint32 FixedSize = 80;
    const quint32 bitsOffset = FixedSize + quint32(info.size());
    Bytes payload;
    payload.i32(0).i32(0).i32(-1).i32(-1)
        .i32(destination.x()).i32(destination.y()).i32(0).i32(0).i32(source.width()).i32(source.height())
        .u32(FixedSize).u32(quint32(info.size())).u32(bitsOffset).u32(quint32(bits.size()))
        .u32(0).u32(0x00CC0020).i32(destination.width()).i32(destination.height())
        .raw(info).raw(bits);
    return record(81, payload);
}

QByteArray EmfBuilder::finish() const
{
    // A 20-byte end record: no palette entries, offset 16, and its own size repeated last.
    const QByteArray eof = Bytes().u32(14).u32(20).u32(0).u32(16).u32(20);
    QByteArray bytes = header_ + records_ + eof;
    const quint32 size = quint32(bytes.size());
    // One more for the end record, which is appended here and not through rawRecord.
    const quint32 count = recordCount_ + 1;
    for (int i = 0; i < 4; ++i) {
        // Writes the file size and record count as little-endian values into the header fields at
        // bytes 48 and 52.
        bytes[48 + i] = char((size >> (8 * i)) & 0xFF);
        bytes[52 + i] = char((count >> (8 * i)) & 0xFF);
    }
    return bytes;
}

WmfBuilder hundredUnitWmf()
{
    // QRect(0, 0, 100, 100) has right 99, which placeable stores as 100, so the bounds and the
    // window both span 100 units.
    WmfBuilder file = WmfBuilder::placeable(QRect(0, 0, 100, 100), 96);
    file.setWindow({0, 0}, {100, 100});
    return file;
}

EmfBuilder hundredPixelEmf()
{
    // The frame 0..999 is stored as 0..1000 hundredths of a millimetre, which is 10 mm. At 1000
    // pixels over 100 mm the device has 10 pixels per millimetre, so the frame is 100 pixels,
    // matching the bounds.
    return EmfBuilder(QRect(0, 0, 100, 100), QRect(0, 0, 1000, 1000), QSize(1000, 1000), QSize(100, 100));
}

} // namespace metafiletest
