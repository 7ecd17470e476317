/*
 * Decodes ZSoft PCX pictures into a QImage. decodePcx reads and checks the 128-byte header and
 * picks a Layout from bits per pixel and planes. It refuses files too short for the picture before
 * allocating it. It then pulls one decoded line at a time (planes × bytesPerLine bytes) from a
 * ByteStream and hands it to storeLine, which unpacks it into that image row for the layout.
 * Indexed layouts become an 8-bit image with a colour table from colourTable; 3 and 4 planes of 8
 * bits become 32-bit RGB or ARGB.
 */
#include "platform/pictures/PcxDecoder.h"

#include "platform/pictures/ByteReader.h"
#include "platform/pictures/PictureLimits.h"

#include <QList>

#include <algorithm>

namespace pictures {
namespace {

// Offsets and sizes are in bytes; the end palette is the 0x0C marker followed by 256 RGB triples,
// 769 bytes in all.
constexpr qsizetype kHeaderBytes = 128;
constexpr qsizetype kHeaderPaletteOffset = 16;
constexpr qsizetype kEndPaletteBytes = 1 + 256 * 3;
constexpr quint8 kManufacturer = 0x0A;
constexpr quint8 kEndPaletteMarker = 0x0C;
// Version 3 files carry no palette; they are drawn with the standard EGA colours.
constexpr int kVersionWithoutPalette = 3;

enum class Layout { Unsupported, Planar, Packed, Indexed8, Rgb, Rgba };

// readHeader fills these fields; width and height come from the inclusive window corners, and
// bytesPerLine counts one plane, so a decoded line holds every plane in turn.
struct Header {
    int version = 0;
    bool rle = false;
    int bitsPerPixel = 0;
    int planes = 0;
    qsizetype bytesPerLine = 0;
    qint64 width = 0;
    qint64 height = 0;
    Layout layout = Layout::Unsupported;

    qsizetype decodedLineBytes() const { return planes * bytesPerLine; }
};

// Any pairing not listed, such as 8 bits in 2 planes or 4 bits in 2 planes, yields Unsupported,
// which readHeader refuses.
Layout layoutOf(int bitsPerPixel, int planes)
{
    if (bitsPerPixel == 1 && planes >= 1 && planes <= 4)
        return Layout::Planar;
    if ((bitsPerPixel == 2 || bitsPerPixel == 4) && planes == 1)
        return Layout::Packed;
    if (bitsPerPixel == 8 && planes == 1)
        return Layout::Indexed8;
    if (bitsPerPixel == 8 && planes == 3)
        return Layout::Rgb;
    if (bitsPerPixel == 8 && planes == 4)
        return Layout::Rgba;
    return Layout::Unsupported;
}

bool readHeader(QByteArrayView bytes, Header* header, QString* error)
{
    ByteReader in(bytes);
    const quint8 manufacturer = in.u8();
    header->version = in.u8();
    const quint8 encoding = in.u8();
    header->bitsPerPixel = in.u8();
    // The window corners are inclusive: xMin 0 and xMax 639 give a width of 640.
    const qint64 xMin = in.u16(), yMin = in.u16(), xMax = in.u16(), yMax = in.u16();
    in.skip(4 + 48 + 1); // resolution, header palette, reserved byte
    header->planes = in.u8();
    header->bytesPerLine = in.u16();
    // Every field is read before any check, and the reader's failed state and the size test are
    // judged together afterwards.
    if (bytes.size() < kHeaderBytes || in.failed() || manufacturer != kManufacturer || encoding > 1) {
        *error = QStringLiteral("the file is not a PCX picture");
        return false;
    }
    header->rle = encoding == 1;
    header->width = xMax - xMin + 1;
    header->height = yMax - yMin + 1;
    header->layout = layoutOf(header->bitsPerPixel, header->planes);
    if (header->layout == Layout::Unsupported) {
        *error = QStringLiteral("PCX pictures of %1 bits per pixel in %2 planes are not supported")
                     .arg(header->bitsPerPixel)
                     .arg(header->planes);
        return false;
    }
    *error = checkDimensions(header->width, header->height);
    if (!error->isEmpty())
        return false;
    // Each plane's bytes must cover every pixel, or the store functions would read past a plane:
    // 100 pixels at 1 bit need at least 13 bytes a line, since 13 × 8 = 104 ≥ 100.
    if (qint64(header->bytesPerLine) * 8 < header->width * header->bitsPerPixel) {
        *error = QStringLiteral("the PCX line length of %1 bytes is too short for %2 pixels")
                     .arg(header->bytesPerLine)
                     .arg(header->width);
        return false;
    }
    return true;
}

QList<QRgb> standardEgaPalette()
{
    return {0xff000000, 0xff0000aa, 0xff00aa00, 0xff00aaaa, 0xffaa0000, 0xffaa00aa, 0xffaa5500, 0xffaaaaaa,
            0xff555555, 0xff5555ff, 0xff55ff55, 0xff55ffff, 0xffff5555, 0xffff55ff, 0xffffff55, 0xffffffff};
}

QList<QRgb> rgbTriples(QByteArrayView bytes, qsizetype offset, int count)
{
    QList<QRgb> colours;
    ByteReader in(bytes, offset);
    for (int i = 0; i < count; ++i) {
        const quint8 red = in.u8(), green = in.u8(), blue = in.u8();
        colours << qRgb(red, green, blue);
    }
    return colours;
}

bool hasEndPalette(QByteArrayView bytes)
{
    // The palette is recognised by its marker 769 bytes before the end, and only when the file is
    // long enough for both the header and a palette.
    return bytes.size() >= kHeaderBytes + kEndPaletteBytes
        && quint8(bytes[bytes.size() - kEndPaletteBytes]) == kEndPaletteMarker;
}

QList<QRgb> greyLevels()
{
    QList<QRgb> colours;
    for (int level = 0; level < 256; ++level)
        colours << qRgb(level, level, level);
    return colours;
}

QList<QRgb> colourTable(const Header& header, QByteArrayView bytes)
{
    // The 256 triples start just after the marker byte; without a marker the 8-bit indices are
    // shown as grey levels.
    if (header.layout == Layout::Indexed8)
        return hasEndPalette(bytes) ? rgbTriples(bytes, bytes.size() - kEndPaletteBytes + 1, 256) : greyLevels();
    // Two colours arise only from 1 bit in 1 plane; 1 bit in 3 planes gives 8, 2 bits packed gives
    // 4, and the rest give 16, all taken from the front of the 16-entry header palette or of the
    // EGA colours.
    const int colours = 1 << (header.bitsPerPixel * header.planes);
    if (colours == 2)
        return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    const QList<QRgb> palette = header.version == kVersionWithoutPalette
                                  ? standardEgaPalette()
                                  : rgbTriples(bytes, kHeaderPaletteOffset, 16);
    return palette.first(colours);
}

// The picture data: after the header, and before the 256-colour palette
// where there is one.
QByteArrayView pictureData(const Header& header, QByteArrayView bytes)
{
    // Other layouts run to the end of the file, so any trailing bytes are simply left unread by
    // the stream.
    const qsizetype end = header.layout == Layout::Indexed8 && hasEndPalette(bytes)
                              ? bytes.size() - kEndPaletteBytes
                              : bytes.size();
    return bytes.sliced(kHeaderBytes, end - kHeaderBytes);
}

// A file too short to hold the picture, even at the best compression, is
// refused before the picture is allocated.
bool canHoldPicture(const Header& header, QByteArrayView data)
{
    const qint64 decoded = header.height * header.decodedLineBytes();
    constexpr qint64 kLongestRun = 63;
    // An RLE pair yields at most 63 bytes, so the least possible input is two bytes per 63 decoded
    // bytes, rounded up: 1000 decoded bytes need at least 16 pairs, 32 bytes. Plain data must
    // match byte for byte.
    const qint64 smallest = header.rle ? (decoded + kLongestRun - 1) / kLongestRun * 2 : decoded;
    return data.size() >= smallest;
}

// Undoes the run-length coding. Runs may carry on from one line into the next.
class ByteStream {
public:
    ByteStream(QByteArrayView data, bool rle) : in_(data), rle_(rle) {}

    bool read(uchar* out, qsizetype count)
    {
        for (qsizetype i = 0; i < count; ++i) {
            // A loop rather than an if: a run code of 0xC0 carries a count of zero, and the next
            // code must be read.
            while (runLeft_ == 0)
                if (!startRun())
                    return false;
            out[i] = runValue_;
            --runLeft_;
        }
        return true;
    }

private:
    bool startRun()
    {
        const quint8 code = in_.u8();
        // A byte with the top two bits set starts a run whose low six bits are the count; any
        // other byte, or every byte when the data is not RLE, stands for itself.
        if (rle_ && (code & 0xC0) == 0xC0) {
            runLeft_ = code & 0x3F;
            runValue_ = in_.u8();
        } else {
            runLeft_ = 1;
            runValue_ = code;
        }
        // The failed state is checked once, after a run's value byte has been read as well, so
        // either read failing stops the stream.
        return !in_.failed();
    }

    ByteReader in_;
    bool rle_;
    int runLeft_ = 0;
    uchar runValue_ = 0;
};

void storePlanarLine(const Header& header, const uchar* line, uchar* out)
{
    for (qint64 x = 0; x < header.width; ++x) {
        uchar index = 0;
        for (int plane = 0; plane < header.planes; ++plane) {
            // Plane p supplies bit p of the index; pixel 10 reads byte 1 of each plane at bit 5,
            // counting from the most significant bit.
            const uchar byte = line[plane * header.bytesPerLine + x / 8];
            index |= ((byte >> (7 - x % 8)) & 1) << plane;
        }
        out[x] = index;
    }
}

void storePackedLine(const Header& header, const uchar* line, uchar* out)
{
    const int bits = header.bitsPerPixel;
    const uchar mask = uchar((1 << bits) - 1);
    for (qint64 x = 0; x < header.width; ++x) {
        // Pixels are packed from the most significant bit: with 2 bits, pixel 5 starts at bit 10,
        // lies in byte 1 and is shifted right by 8 − 2 − 2 = 4.
        const qint64 bit = x * bits;
        out[x] = (line[bit / 8] >> (8 - bits - bit % 8)) & mask;
    }
}

void storeColourLine(const Header& header, const uchar* line, QRgb* out)
{
    // The planes lie one after another in the line, each bytesPerLine long, red first; alpha stays
    // opaque unless a fourth plane is present.
    const qsizetype stride = header.bytesPerLine;
    const bool alpha = header.layout == Layout::Rgba;
    for (qint64 x = 0; x < header.width; ++x)
        out[x] = qRgba(line[x], line[stride + x], line[2 * stride + x], alpha ? line[3 * stride + x] : 255);
}

void storeLine(const Header& header, const uchar* line, QImage& image, int y)
{
    uchar* out = image.scanLine(y);
    switch (header.layout) {
    case Layout::Planar:
        storePlanarLine(header, line, out);
        break;
    case Layout::Packed:
        storePackedLine(header, line, out);
        break;
    case Layout::Indexed8:
        std::copy_n(line, header.width, out);
        break;
    case Layout::Rgb:
    case Layout::Rgba:
        storeColourLine(header, line, reinterpret_cast<QRgb*>(out));
        break;
    case Layout::Unsupported:
        break;
    }
}

// Every layout but Rgb and Rgba is stored as palette indices, which is why decodePcx sets a colour
// table only for Indexed8 images.
QImage::Format imageFormat(Layout layout)
{
    switch (layout) {
    case Layout::Rgb:
        return QImage::Format_RGB32;
    case Layout::Rgba:
        return QImage::Format_ARGB32;
    default:
        return QImage::Format_Indexed8;
    }
}

} // namespace

QImage decodePcx(QByteArrayView bytes, QString* error)
{
    Header header;
    if (!readHeader(bytes, &header, error))
        return {};
    const QByteArrayView data = pictureData(header, bytes);
    const QString truncated = QStringLiteral("the PCX picture data ends early");
    if (!canHoldPicture(header, data)) {
        *error = truncated;
        return {};
    }
    QImage image = allocatePicture(header.width, header.height, imageFormat(header.layout), error);
    if (image.isNull())
        return {};
    if (image.format() == QImage::Format_Indexed8)
        image.setColorTable(colourTable(header, bytes));

    // One stream serves every line because runs may cross line boundaries; the line buffer holds
    // all planes of one line and is reused for each row.
    ByteStream stream(data, header.rle);
    QByteArray line(header.decodedLineBytes(), Qt::Uninitialized);
    for (int y = 0; y < image.height(); ++y) {
        // A stream that runs dry before the last line fails the whole picture rather than
        // returning a partial image.
        if (!stream.read(reinterpret_cast<uchar*>(line.data()), line.size())) {
            *error = truncated;
            return {};
        }
        storeLine(header, reinterpret_cast<const uchar*>(line.constData()), image, y);
    }
    return image;
}

} // namespace pictures
