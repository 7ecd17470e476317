/*
 * Decodes a Truevision picture in stages: it reads and checks the header, makes sure the remaining
 * data could hold every pixel, and allocates the picture through the limits. A PixelStream over a
 * PixelReader then fills rows in the order the origin bits give. When alpha bits are declared but
 * every alpha is zero, the picture is made opaque.
 */
#include "platform/pictures/TgaDecoder.h"

#include "platform/pictures/ByteReader.h"
#include "platform/pictures/PictureLimits.h"

#include <QList>

namespace pictures {
namespace {

// The fixed header size; the ID text and the colour map follow it, then the pixel data.
constexpr qsizetype kHeaderBytes = 18;
constexpr int kColourMapped = 1;
constexpr int kTrueColour = 2;
constexpr int kGreyscale = 3;
constexpr int kRleFlag = 8;
constexpr int kLongestPacket = 128;

struct Header {
    int idLength = 0;
    int colourMapType = 0;
    int imageType = 0;
    int mapFirst = 0;
    int mapLength = 0;
    int mapEntryBits = 0;
    qint64 width = 0;
    qint64 height = 0;
    int depth = 0;
    int descriptor = 0;

    // Bit 8 of the image type marks run-length encoding; clearing it leaves the base type that
    // read() switches on.
    int baseType() const { return imageType & ~kRleFlag; }
    bool rle() const { return (imageType & kRleFlag) != 0; }
    // The low four descriptor bits count attribute (alpha) bits per pixel; the next two choose the
    // origin corner.
    bool alpha() const { return (descriptor & 0x0F) != 0; }
    bool rightToLeft() const { return (descriptor & 0x10) != 0; }
    bool topToBottom() const { return (descriptor & 0x20) != 0; }
    // Rounds bits up to bytes: 15 and 16 bits take 2 bytes, 24 take 3 and 32 take 4.
    qsizetype bytesPerPixel() const { return (depth + 7) / 8; }
    // Example: 256 entries of 24 bits take 768 bytes; there is no map when colourMapType is 0.
    qsizetype mapBytes() const { return colourMapType == 1 ? qsizetype(mapLength) * ((mapEntryBits + 7) / 8) : 0; }
    qsizetype dataOffset() const { return kHeaderBytes + idLength + mapBytes(); }
};

bool isColourDepth(int bits)
{
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

bool isConsistent(const Header& h)
{
    // A map is accepted only when it is declared with a valid entry depth; a colour-mapped picture
    // additionally needs a non-empty map and 8- or 16-bit indices.
    if (h.colourMapType > 1 || (h.colourMapType == 1 && !isColourDepth(h.mapEntryBits)))
        return false;
    switch (h.imageType) {
    case kColourMapped:
    case kColourMapped | kRleFlag:
        return h.colourMapType == 1 && h.mapLength > 0 && (h.depth == 8 || h.depth == 16);
    case kTrueColour:
    case kTrueColour | kRleFlag:
        return isColourDepth(h.depth);
    case kGreyscale:
    case kGreyscale | kRleFlag:
        return h.depth == 8;
    default:
        return false;
    }
}

bool readHeader(QByteArrayView bytes, Header* h, QString* error)
{
    ByteReader in(bytes);
    h->idLength = in.u8();
    h->colourMapType = in.u8();
    h->imageType = in.u8();
    h->mapFirst = in.u16();
    h->mapLength = in.u16();
    h->mapEntryBits = in.u8();
    in.skip(4); // screen origin
    h->width = in.u16();
    h->height = in.u16();
    h->depth = in.u8();
    h->descriptor = in.u8();
    // Failure of the reader is checked once, after all fields are read, which covers a header
    // shorter than 18 bytes.
    if (in.failed() || !isConsistent(*h)) {
        *error = QStringLiteral("the file is not a Truevision picture");
        return false;
    }
    *error = checkDimensions(h->width, h->height);
    return error->isEmpty();
}

quint8 fiveToEightBits(int value)
{
    // Repeats the top bits in the low bits so the full range is reached: 31 becomes 255, 16
    // becomes 132, 0 stays 0.
    return quint8((value << 3) | (value >> 2));
}

QRgb readColour(ByteReader& in, int bits, bool alpha)
{
    if (bits == 15 || bits == 16) {
        const quint16 v = in.u16();
        // With 15 or 16 bits, the top bit is the only alpha bit, so alpha is either 0 or 255.
        const int a = !alpha || (v & 0x8000) ? 255 : 0;
        return qRgba(fiveToEightBits((v >> 10) & 31), fiveToEightBits((v >> 5) & 31), fiveToEightBits(v & 31), a);
    }
    // Pixels are stored blue first, then green, red and, at 32 bits, alpha.
    const quint8 blue = in.u8(), green = in.u8(), red = in.u8();
    const quint8 a = bits == 32 ? in.u8() : 255;
    return qRgba(red, green, blue, alpha ? a : 255);
}

QList<QRgb> readColourMap(QByteArrayView bytes, const Header& h)
{
    QList<QRgb> map;
    if (h.colourMapType != 1)
        return map;
    // The map starts right after the header and the ID text.
    ByteReader in(bytes, kHeaderBytes + h.idLength);
    map.reserve(h.mapLength);
    for (int i = 0; i < h.mapLength; ++i)
        map << readColour(in, h.mapEntryBits, h.alpha());
    return map;
}

// Reads one pixel as stored, whatever the image type.
class PixelReader {
public:
    PixelReader(QByteArrayView data, const Header& h, QList<QRgb> map)
        : in_(data), header_(h), map_(std::move(map))
    {
    }

    QRgb read()
    {
        switch (header_.baseType()) {
        case kColourMapped:
            return fromMap(header_.depth == 8 ? in_.u8() : in_.u16());
        case kGreyscale: {
            const quint8 level = in_.u8();
            return qRgb(level, level, level);
        }
        default:
            return readColour(in_, header_.depth, header_.alpha());
        }
    }

    bool failed() const { return in_.failed(); }
    ByteReader& input() { return in_; }

private:
    QRgb fromMap(int index) const
    {
        // Indices are counted from mapFirst; example: with mapFirst 16, index 10 gives entry -6,
        // which comes out black.
        const qsizetype entry = qsizetype(index) - header_.mapFirst;
        return entry >= 0 && entry < map_.size() ? map_[entry] : qRgb(0, 0, 0);
    }

    ByteReader in_;
    // Held by reference, so the header must outlive the reader; decodeTga keeps both on its stack.
    const Header& header_;
    QList<QRgb> map_;
};

// Pixels in file order, undoing the run-length packets (which may run on
// from one line into the next).
class PixelStream {
public:
    PixelStream(PixelReader& reader, bool rle) : reader_(reader), rle_(rle) {}

    bool next(QRgb* pixel)
    {
        if (!rle_) {
            *pixel = reader_.read();
            return !reader_.failed();
        }
        // Packet state carries over between calls, so a packet can cover the end of one line and
        // the start of the next.
        if (packetLeft_ == 0 && !startPacket())
            return false;
        --packetLeft_;
        *pixel = repeating_ ? repeated_ : reader_.read();
        return !reader_.failed();
    }

private:
    bool startPacket()
    {
        const quint8 head = reader_.input().u8();
        repeating_ = (head & 0x80) != 0;
        // The high bit of the head marks a run and the low seven bits count pixels minus one: 0x85
        // repeats one pixel six times, and 0x05 is followed by six stored pixels.
        packetLeft_ = (head & 0x7F) + 1;
        if (repeating_)
            repeated_ = reader_.read();
        return !reader_.failed();
    }

    PixelReader& reader_;
    bool rle_;
    int packetLeft_ = 0;
    bool repeating_ = false;
    QRgb repeated_ = 0;
};

// A file too short to hold the picture, even at the best compression, is
// refused before the picture is allocated.
bool canHoldPicture(const Header& h, qsizetype dataBytes)
{
    // readHeader has already bounded the sides with checkDimensions, so the product stays small.
    const qint64 pixels = h.width * h.height;
    // Each run packet covers at most 128 pixels for one head byte and one pixel; example: 100 x
    // 100 at 24 bits needs at least 79 x 4 = 316 bytes with RLE, or 30000 without.
    const qint64 smallest = h.rle() ? (pixels + kLongestPacket - 1) / kLongestPacket * (1 + h.bytesPerPixel())
                                    : pixels * h.bytesPerPixel();
    return dataBytes >= smallest;
}

// Every alpha zero means the writer did not fill the alpha channel.
void makeOpaqueWhenAlphaUnused(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0)
                return;
    }
    // Reached only when the first pass found no pixel with nonzero alpha; setting alpha to 255
    // matches the RGB32 layout, so the memory can be reinterpreted in place.
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xff000000;
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
}

bool readPixels(PixelStream& stream, const Header& h, QImage& image)
{
    for (int row = 0; row < image.height(); ++row) {
        const int y = h.topToBottom() ? row : image.height() - 1 - row;
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int column = 0; column < image.width(); ++column) {
            const int x = h.rightToLeft() ? image.width() - 1 - column : column;
            if (!stream.next(&line[x]))
                return false;
        }
    }
    return true;
}

} // namespace

QImage decodeTga(QByteArrayView bytes, QString* error)
{
    Header header;
    if (!readHeader(bytes, &header, error))
        return {};
    const QString truncated = QStringLiteral("the Truevision picture data ends early");
    // The offset check comes first so that the subtraction cannot go negative.
    if (bytes.size() < header.dataOffset() || !canHoldPicture(header, bytes.size() - header.dataOffset())) {
        *error = truncated;
        return {};
    }
    const QImage::Format format = header.alpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    QImage image = allocatePicture(header.width, header.height, format, error);
    if (image.isNull())
        return {};

    // The colour map is read from the whole file, while the pixels are read from the slice after
    // the header, ID and map.
    PixelReader reader(bytes.sliced(header.dataOffset()), header, readColourMap(bytes, header));
    PixelStream stream(reader, header.rle());
    if (!readPixels(stream, header, image)) {
        *error = truncated;
        return {};
    }
    // Alpha is tested only after every pixel is read, because a single nonzero alpha anywhere
    // keeps the channel.
    if (header.alpha())
        makeOpaqueWhenAlphaUnused(image);
    return image;
}

} // namespace pictures
