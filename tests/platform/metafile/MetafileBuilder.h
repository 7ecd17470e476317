#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QTransform>

// Writers of small WMF and EMF files for the tests, record by record.
namespace metafiletest {

// Little-endian field writer.
class Bytes {
public:
    Bytes& u8(quint8 v);
    Bytes& u16(quint16 v);
    Bytes& i16(qint16 v) { return u16(quint16(v)); }
    Bytes& u32(quint32 v);
    Bytes& i32(qint32 v) { return u32(quint32(v)); }
    Bytes& f32(float v);
    Bytes& color(const QColor& c);     // COLORREF
    Bytes& raw(const QByteArray& bytes);
    Bytes& padTo(int multiple);
    const QByteArray& data() const { return data_; }
    operator QByteArray() const { return data_; }

private:
    QByteArray data_;
};

// BITMAPINFOHEADER; rows follow in the caller's bytes.
QByteArray dibHeader(qint32 width, qint32 height, quint16 bitCount, quint32 compression = 0, quint32 colorsUsed = 0);
// Bottom-up 24-bit pixel rows of `image`, padded to 4 bytes.
QByteArray dib24Rows(const QImage& image);
// Header and rows together, as WMF records embed them.
QByteArray packedDib24(const QImage& image);

class WmfBuilder {
public:
    static WmfBuilder placeable(QRect bounds, quint16 unitsPerInch);
    static WmfBuilder plain();

    WmfBuilder& record(quint16 function, const QByteArray& params);
    // A record whose size field says `sizeWords`, whatever follows.
    WmfBuilder& rawRecord(quint32 sizeWords, quint16 function, const QByteArray& params);
    WmfBuilder& words(quint16 function, std::initializer_list<int> values);

    WmfBuilder& setMapMode(int mode);
    WmfBuilder& setWindow(QPoint origin, QSize extent);
    WmfBuilder& setViewport(QPoint origin, QSize extent);
    WmfBuilder& createBrush(const QColor& color, int style = 0, int hatch = 0);
    WmfBuilder& createPen(const QColor& color, int width, int style = 0);
    WmfBuilder& createFont(int height, const QByteArray& face);
    WmfBuilder& selectObject(int index);
    WmfBuilder& deleteObject(int index);
    WmfBuilder& rectangle(int left, int top, int right, int bottom);
    WmfBuilder& ellipse(int left, int top, int right, int bottom);
    WmfBuilder& polygon(const QPolygon& points);
    WmfBuilder& polyline(const QPolygon& points);
    WmfBuilder& textOut(QPoint at, const QByteArray& text);
    WmfBuilder& setTextColor(const QColor& color);
    WmfBuilder& setBkMode(int mode);
    WmfBuilder& saveDc();
    WmfBuilder& restoreDc(int which);
    WmfBuilder& stretchDib(QRect destination, const QByteArray& packedDib, QSize source);

    QByteArray finish() const;

private:
    QByteArray placeable_;
    QByteArray records_;
    quint32 largestRecord_ = 3;
};

class EmfBuilder {
public:
    // `bounds` inclusive device pixels, `frame` hundredths of a millimetre.
    EmfBuilder(QRect bounds, QRect frame, QSize devicePixels, QSize deviceMillimetres);

    EmfBuilder& record(quint32 type, const QByteArray& payload);
    // A record whose size field says `claimedSize`, whatever follows.
    EmfBuilder& rawRecord(quint32 type, quint32 claimedSize, const QByteArray& payload);

    EmfBuilder& setMapMode(int mode);
    EmfBuilder& setWindowExt(QSize extent);
    EmfBuilder& setViewportExt(QSize extent);
    EmfBuilder& setWorldTransform(const QTransform& t);
    EmfBuilder& createBrush(quint32 handle, const QColor& color, int style = 0, int hatch = 0);
    EmfBuilder& createPen(quint32 handle, const QColor& color, int width, int style = 0);
    EmfBuilder& createFont(quint32 handle, int height, const QString& face);
    EmfBuilder& selectObject(quint32 handle);
    EmfBuilder& deleteObject(quint32 handle);
    EmfBuilder& rectangle(int left, int top, int right, int bottom);
    EmfBuilder& ellipse(int left, int top, int right, int bottom);
    EmfBuilder& polygon(const QPolygon& points);
    EmfBuilder& polygon16(const QPolygon& points);
    EmfBuilder& polyline(const QPolygon& points);
    EmfBuilder& polyBezier16(const QPolygon& points);
    EmfBuilder& moveTo(QPoint p);
    EmfBuilder& lineTo(QPoint p);
    EmfBuilder& beginPath();
    EmfBuilder& endPath();
    EmfBuilder& fillPath();
    EmfBuilder& intersectClipRect(int left, int top, int right, int bottom);
    EmfBuilder& saveDc();
    EmfBuilder& restoreDc(int which);
    EmfBuilder& textOut(QPoint at, const QString& text);
    EmfBuilder& setTextColor(const QColor& color);
    EmfBuilder& setBkMode(int mode);
    EmfBuilder& stretchDibits(QRect destination, const QByteArray& info, const QByteArray& bits, QSize source);

    QByteArray finish() const;

private:
    QByteArray header_;
    QByteArray records_;
    quint32 recordCount_ = 1;
};

// The 100 x 100 unit picture most tests draw in:
// a placeable WMF at 96 units per inch whose window covers the bounding box,
WmfBuilder hundredUnitWmf();
// and an EMF whose reference device has 10 pixels per millimetre and a 100-pixel square frame.
EmfBuilder hundredPixelEmf();

} // namespace metafiletest
