/*
 * Decodes device-independent bitmaps into top-down QImages. readHeader parses a core (12-byte) or
 * info (40-byte or larger) header into a DibHeader and refuses unknown formats or oversized
 * bitmaps before anything is allocated. readMasks then fixes the channel masks and the
 * colour-table offset. decodeDib sends embedded JPEG/PNG to QImageReader; otherwise it reads the
 * colour table and runs the RLE or the uncompressed decoder.
 */
#include "platform/metafile/DibImage.h"

#include <bit>
#include <optional>

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <QList>

namespace metafile {

namespace {

enum Compression : quint32 { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_JPEG = 4, BI_PNG = 5 };

constexpr quint32 CoreHeaderSize = 12;
constexpr quint32 InfoHeaderSize = 40;

// One colour channel of a 16- or 32-bit pixel given by a bit mask.
struct Channel {
    quint32 mask = 0;
    int shift = 0;
    quint32 maxValue = 0;

    // The shift is the lowest set bit and the width is the run of ones above it: 0x03E0 gives
    // shift 5 and maxValue 31. Bits above a gap stay in the mask, so value must clamp.
    static Channel fromMask(quint32 m)
    {
        Channel c;
        if (m == 0)
            return c;
        c.mask = m;
        c.shift = std::countr_zero(m);
        const int width = std::countr_one(m >> c.shift);
        c.maxValue = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
        return c;
    }
    int value(quint32 pixel) const
    {
        if (maxValue == 0)
            return 0;
        const quint64 raw = (pixel & mask) >> shift;
        // Scales to 0..255: with maxValue 31, raw 16 gives 16 * 255 / 31 = 131. The 64-bit product
        // keeps 32-bit-wide channels from overflowing.
        return int(qMin<quint64>(raw, maxValue) * 255 / maxValue);
    }
};

struct DibHeader {
    quint32 headerSize = 0;
    int width = 0;
    int height = 0;                  // always positive
    bool topDown = false;
    int bitCount = 0;
    quint32 compression = BI_RGB;
    qint64 tableOffset = 0;          // colour table, after header and masks
    qint64 tableEntries = 0;         // entries stored in the file
    int entrySize = 4;
    Channel red, green, blue, alpha;
};

bool sizeIsSane(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= MaxDibSide && height <= MaxDibSide
        && width * height <= MaxDibPixels;
}

void readMasks(ByteView info, DibHeader& h)
{
    if (h.compression == BI_BITFIELDS) {
        // Masks sit inside the larger headers and right after the 40-byte one.
        const qint64 at = h.headerSize >= 52 ? 40 : h.headerSize;
        h.red = Channel::fromMask(info.u32(at));
        h.green = Channel::fromMask(info.u32(at + 4));
        h.blue = Channel::fromMask(info.u32(at + 8));
        // Only headers of 56 bytes or more carry an alpha mask, at offset 52.
        if (h.headerSize >= 56)
            h.alpha = Channel::fromMask(info.u32(52));
        // Headers shorter than 52 bytes are followed by the three masks, so the colour table
        // starts 12 bytes later.
        if (h.headerSize < 52)
            h.tableOffset += 12;
    } else if (h.bitCount == 16) {
        // The default 16-bit layout is 5-5-5, with the top bit unused.
        h.red = Channel::fromMask(0x7C00);
        h.green = Channel::fromMask(0x03E0);
        h.blue = Channel::fromMask(0x001F);
    } else if (h.bitCount == 32) {
        // The default 32-bit layout is 8-8-8, with the top byte read as alpha.
        h.red = Channel::fromMask(0x00FF0000);
        h.green = Channel::fromMask(0x0000FF00);
        h.blue = Channel::fromMask(0x000000FF);
        h.alpha = Channel::fromMask(0xFF000000);
    }
}

bool formatIsKnown(const DibHeader& h)
{
    switch (h.compression) {
    case BI_RGB:
        return h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8 || h.bitCount == 16
            || h.bitCount == 24 || h.bitCount == 32;
    // Run-length bitmaps are accepted only bottom-up, matching RleDecoder, which writes from the
    // last scanline upward.
    case BI_RLE8: return h.bitCount == 8 && !h.topDown;
    case BI_RLE4: return h.bitCount == 4 && !h.topDown;
    case BI_BITFIELDS: return h.bitCount == 16 || h.bitCount == 32;
    case BI_JPEG:
    case BI_PNG: return true;
    default: return false;
    }
}

std::optional<DibHeader> readHeader(ByteView info, DibColors colors)
{
    DibHeader h;
    h.headerSize = info.u32(0);
    qint64 width = 0, height = 0, colorsUsed = 0;
    // Each branch requires the whole header to lie inside info; any other size, including 12 with
    // too few bytes, is refused.
    if (h.headerSize == CoreHeaderSize && info.fits(0, CoreHeaderSize)) {
        width = info.u16(4);
        height = info.u16(6);
        h.bitCount = info.u16(10);
        h.entrySize = 3;
    } else if (h.headerSize >= InfoHeaderSize && info.fits(0, h.headerSize)) {
        width = info.i32(4);
        height = info.i32(8);
        h.bitCount = info.u16(14);
        h.compression = info.u32(16);
        colorsUsed = info.u32(32);
    } else {
        return std::nullopt;
    }
    h.topDown = height < 0;
    height = qAbs(height);
    if (colors == DibColors::PaletteIndices)
        h.entrySize = 2;
    if (!formatIsKnown(h))
        return std::nullopt;
    // Embedded JPEG and PNG streams are measured by their own header.
    const bool embedded = h.compression == BI_JPEG || h.compression == BI_PNG;
    if (!embedded && !sizeIsSane(width, height))
        return std::nullopt;
    h.width = int(width);
    h.height = int(height);
    h.tableOffset = h.headerSize;
    readMasks(info, h);
    // A colorsUsed of 0 means a full table for the depth, e.g. 256 entries at 8 bits; above 8 bits
    // only stored entries count.
    h.tableEntries = colorsUsed != 0 ? colorsUsed : (h.bitCount <= 8 ? (1 << h.bitCount) : 0);
    if (h.tableEntries > 65536)
        return std::nullopt;
    return h;
}

QList<QRgb> readColorTable(ByteView info, const DibHeader& h, DibColors colors)
{
    QList<QRgb> table;
    if (h.bitCount > 8)
        return table;
    // Entries beyond what the depth can index are skipped. A table that does not fit stays empty,
    // which decodeDib treats as failure.
    const qint64 used = qMin<qint64>(h.tableEntries, 1 << h.bitCount);
    if (!info.fits(h.tableOffset, used * h.entrySize))
        return table;
    table.reserve(used);
    for (qint64 i = 0; i < used; ++i) {
        const qint64 at = h.tableOffset + i * h.entrySize;
        if (colors == DibColors::PaletteIndices) {
            const int grey = info.u16(at) & 0xFF;
            table.append(qRgb(grey, grey, grey));
        } else {
            table.append(qRgb(info.u8(at + 2), info.u8(at + 1), info.u8(at)));
        }
    }
    return table;
}

QRgb tableColor(const QList<QRgb>& table, int index)
{
    // Indices past a short table draw black instead of reading out of range.
    return index < table.size() ? table[index] : qRgb(0, 0, 0);
}

QImage decodeEmbedded(ByteView bits, bool keepAlpha)
{
    QByteArray bytes(bits.data(), bits.size());
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // The size comes from the stream header before decoding, so an oversized embedded image is
    // rejected without decoding its pixels.
    const QSize size = reader.size();
    if (!size.isValid() || !sizeIsSane(size.width(), size.height()))
        return {};
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(keepAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

QRgb packedPixel(const DibHeader& h, quint32 value, bool keepAlpha)
{
    const int r = h.red.value(value), g = h.green.value(value), b = h.blue.value(value);
    if (!keepAlpha || h.alpha.maxValue == 0)
        return qRgb(r, g, b);
    const int a = h.alpha.value(value);
    // Colours are clamped to alpha to keep the premultiplied format valid, e.g. red 200 with alpha
    // 100 gives 100.
    return qRgba(qMin(r, a), qMin(g, a), qMin(b, a), a);
}

void decodeRow(const uchar* row, const DibHeader& h, const QList<QRgb>& table, bool keepAlpha, QRgb* out)
{
    for (int x = 0; x < h.width; ++x) {
        switch (h.bitCount) {
        // 1-bit pixels are packed most significant bit first; 4-bit pixels put the left pixel in
        // the high nibble.
        case 1: out[x] = tableColor(table, (row[x >> 3] >> (7 - (x & 7))) & 1); break;
        case 4: out[x] = tableColor(table, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F); break;
        case 8: out[x] = tableColor(table, row[x]); break;
        case 16: out[x] = packedPixel(h, qFromLittleEndian<quint16>(row + 2 * x), keepAlpha); break;
        case 24: out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
        case 32: out[x] = packedPixel(h, qFromLittleEndian<quint32>(row + 4 * x), keepAlpha); break;
        }
    }
}

QImage decodeUncompressed(ByteView bits, const DibHeader& h, const QList<QRgb>& table, bool keepAlpha)
{
    // Rows are padded to 4 bytes: 10 pixels at 24 bits need 30 bytes and are stored in (240 + 31)
    // / 32 * 4 = 32.
    const qint64 stride = (qint64(h.width) * h.bitCount + 31) / 32 * 4;
    if (!bits.fits(0, stride * h.height))
        return {};
    QImage image(h.width, h.height, keepAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const auto* data = reinterpret_cast<const uchar*>(bits.data());
    for (int y = 0; y < h.height; ++y) {
        // Bottom-up bitmaps store the last image row first, so output row 0 reads stored row
        // height - 1.
        const int sourceRow = h.topDown ? y : h.height - 1 - y;
        decodeRow(data + sourceRow * stride, h, table, keepAlpha, reinterpret_cast<QRgb*>(image.scanLine(y)));
    }
    return image;
}

// Run-length encoded rows, bottom row first. Pixels the runs never reach stay transparent.
class RleDecoder {
public:
    RleDecoder(ByteView bits, const DibHeader& h, const QList<QRgb>& table, QImage& image)
        : bits_(bits), fourBit_(h.compression == BI_RLE4), table_(table), image_(image) {}

    // Each pair is a count and a value. A nonzero count repeats the value's index, with
    // alternating nibbles for RLE4. A count of 0 is an escape: value 0 ends the line, 1 ends the
    // bitmap, 2 moves by the next two bytes, and larger values start an absolute run.
    void run()
    {
        qint64 at = 0;
        while (bits_.fits(at, 2)) {
            const int count = bits_.u8(at), value = bits_.u8(at + 1);
            at += 2;
            if (count > 0) {
                for (int i = 0; i < count; ++i)
                    put(fourBit_ ? ((i & 1) ? value & 0x0F : value >> 4) : value);
            } else if (value == 0) {
                x_ = 0;
                ++y_;
            } else if (value == 1) {
                return;
            } else if (value == 2) {
                x_ += bits_.u8(at);
                y_ += bits_.u8(at + 1);
                at += 2;
            } else {
                at = absoluteRun(at, value);
            }
            // Once the line counter passes the last row no pixel can land, so decoding stops.
            if (y_ >= image_.height())
                return;
        }
    }

private:
    qint64 absoluteRun(qint64 at, int count)
    {
        const qint64 bytes = fourBit_ ? (count + 1) / 2 : count;
        for (int i = 0; i < count && bits_.fits(at + (fourBit_ ? i / 2 : i), 1); ++i) {
            const int byte = bits_.u8(at + (fourBit_ ? i / 2 : i));
            put(fourBit_ ? ((i & 1) ? byte & 0x0F : byte >> 4) : byte);
        }
        // Absolute runs are padded to a 16-bit boundary, so 3 data bytes advance at by 4.
        return at + bytes + (bytes & 1);
    }

    void put(int index)
    {
        // Pixels off the right edge or past the top are dropped, but x_ still advances so later
        // runs stay aligned.
        if (x_ < image_.width() && y_ < image_.height())
            reinterpret_cast<QRgb*>(image_.scanLine(image_.height() - 1 - int(y_)))[x_] = tableColor(table_, index);
        ++x_;
    }

    ByteView bits_;
    bool fourBit_;
    const QList<QRgb>& table_;
    QImage& image_;
    qint64 x_ = 0;
    qint64 y_ = 0;
};

QImage decodeRle(ByteView bits, const DibHeader& h, const QList<QRgb>& table)
{
    QImage image(h.width, h.height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    RleDecoder(bits, h, table, image).run();
    return image;
}

} // namespace

QImage decodeDib(ByteView info, ByteView bits, DibColors colors, bool keepAlpha)
{
    const std::optional<DibHeader> header = readHeader(info, colors);
    if (!header)
        return {};
    if (header->compression == BI_JPEG || header->compression == BI_PNG)
        return decodeEmbedded(bits, keepAlpha);
    const QList<QRgb> table = readColorTable(info, *header, colors);
    // A paletted bitmap without a readable colour table is refused instead of being drawn black.
    if (header->bitCount <= 8 && table.isEmpty())
        return {};
    if (header->compression == BI_RLE4 || header->compression == BI_RLE8)
        return decodeRle(bits, *header, table);
    return decodeUncompressed(bits, *header, table, keepAlpha);
}

QRectF dibSourceRect(ByteView info, const QImage& image, const QRectF& source)
{
    // Core headers are always bottom-up; info headers are bottom-up when the stored height at
    // offset 8 is positive.
    const bool bottomUp = info.u32(0) == CoreHeaderSize || info.i32(8) > 0;
    if (!bottomUp)
        return source;
    QRectF fromTop = source;
    // Flips the rectangle: in a 100-row image, a source 20 rows high starting 10 rows from the
    // bottom starts 70 rows from the top.
    fromTop.moveTop(image.height() - source.top() - source.height());
    return fromTop;
}

QImage decodePackedDib(ByteView packed, DibColors colors)
{
    const std::optional<DibHeader> header = readHeader(packed, colors);
    if (!header)
        return {};
    // The pixels follow the header, the masks and every stored table entry, even entries the depth
    // never indexes.
    const qint64 bitsOffset = header->tableOffset + header->tableEntries * header->entrySize;
    if (!packed.fits(bitsOffset, 0))
        return {};
    return decodeDib(packed.sub(0, bitsOffset), packed.from(bitsOffset), colors);
}

} // namespace metafile
