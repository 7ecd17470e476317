/*
 * Checks decodeDib against hand-built bitmaps. A parameterised table encodes one fixed 2 x 2
 * picture in each depth and compression, and every case must decode to the same top-row-first
 * pixels. Single tests then cover one-bit rows, pixels a run-length stream never reaches, headers
 * that must be refused, and decodePackedDib finding the rows after a packed header and colour
 * table.
 */
#include <gtest/gtest.h>

#include "MetafileBuilder.h"
#include "platform/metafile/DibImage.h"

using namespace metafiletest;
using metafile::ByteView;
using metafile::DibColors;
using metafile::decodeDib;

namespace {

// Every case describes the same 2 x 2 bitmap: red, green on top; blue, white below.
const QRgb Expected[2][2] = {{qRgb(255, 0, 0), qRgb(0, 255, 0)}, {qRgb(0, 0, 255), qRgb(255, 255, 255)}};

// Writes one four-byte table entry per colour in blue, green, red, zero order; the order of the
// list sets each colour's index.
QByteArray palette(std::initializer_list<QRgb> colours)
{
    Bytes table;
    for (QRgb c : colours)
        table.u8(qBlue(c)).u8(qGreen(c)).u8(qRed(c)).u8(0);
    return table;
}

// Indices 0 to 3 follow the row-major order of Expected, so index 2 is blue and index 3 is white.
const QByteArray FourColours = palette({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)});

struct DibCase {
    const char* name;
    QByteArray info;   // header and colour table or masks
    QByteArray bits;
};

QList<DibCase> dibCases()
{
    // In Palette8 the first stored row, indices 2 and 3, is the bottom one and decodes as blue,
    // white. Palette4 packs the same indices as nibbles, high nibble first, so 0x23 is 2 then 3.
    // TopDownPalette8 has a negative height and stores the top row first. In Rgb555, 0x001F is
    // full blue and 0x7C00 full red. Rgb24 rows are six bytes plus two of padding.
    return {
        // Rows bottom first, each padded to 4 bytes.
        {"Palette8", dibHeader(2, 2, 8, 0, 4) + FourColours, Bytes().u8(2).u8(3).u16(0).u8(0).u8(1).u16(0)},
        {"Palette4", dibHeader(2, 2, 4, 0, 4) + FourColours, Bytes().u8(0x23).u8(0).u16(0).u8(0x01).u8(0).u16(0)},
        {"TopDownPalette8", dibHeader(2, -2, 8, 0, 4) + FourColours, Bytes().u8(0).u8(1).u16(0).u8(2).u8(3).u16(0)},
        {"Rgb555", dibHeader(2, 2, 16), Bytes().u16(0x001F).u16(0x7FFF).u16(0x7C00).u16(0x03E0)},
        {"Rgb24", dibHeader(2, 2, 24),
         Bytes().u8(255).u8(0).u8(0).u8(255).u8(255).u8(255).u16(0).u8(0).u8(0).u8(255).u8(0).u8(255).u8(0).u16(0)},
        {"Rgb32", dibHeader(2, 2, 32), Bytes().u32(0x0000FF).u32(0xFFFFFF).u32(0xFF0000).u32(0x00FF00)},
        {"Bitfields565", dibHeader(2, 2, 16, 3) + Bytes().u32(0xF800).u32(0x07E0).u32(0x001F).data(),
         Bytes().u16(0x001F).u16(0xFFFF).u16(0xF800).u16(0x07E0)},
        // RLE8: two runs of one pixel, end of line, two more runs, end of bitmap.
        {"Rle8", dibHeader(2, 2, 8, 1, 4) + FourColours,
         Bytes().u8(1).u8(2).u8(1).u8(3).u8(0).u8(0).u8(1).u8(0).u8(1).u8(1).u8(0).u8(1)},
        {"Rle4", dibHeader(2, 2, 4, 2, 4) + FourColours, Bytes().u8(2).u8(0x23).u8(0).u8(0).u8(2).u8(0x01).u8(0).u8(1)},
    };
}

class DibDecoding : public ::testing::TestWithParam<DibCase> {};

TEST_P(DibDecoding, GivesTheStoredPixelsTopRowFirst)
{
    const DibCase& c = GetParam();
    // Alpha is forced on before comparing, so a decoder that leaves alpha at zero for formats
    // without alpha still matches.
    const QImage image = decodeDib(ByteView(c.info), ByteView(c.bits), DibColors::Rgb);
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(2, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(image.pixel(x, y) | 0xFF000000u, Expected[y][x]) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Formats, DibDecoding, ::testing::ValuesIn(dibCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DibDecoding, OneBitPerPixel)
{
    const QByteArray info = dibHeader(3, 1, 1) + palette({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Bits are taken from the high end of the byte: 1, 0, 1 give white, black, white. The single
    // row is padded to four bytes.
    const QByteArray bits = Bytes().u8(0b10100000).u8(0).u16(0);
    const QImage image = decodeDib(ByteView(info), ByteView(bits), DibColors::Rgb);
    ASSERT_EQ(image.size(), QSize(3, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(255, 255, 255));
}

TEST(DibDecoding, RunLengthPixelsNotReachedStayTransparent)
{
    const QByteArray info = dibHeader(4, 1, 8, 1, 4) + FourColours;
    // The pair 0, 2 starts a delta of 2 right and 0 down, so pixels 0 and 1 are skipped. The
    // one-pixel run then puts index 1 at x = 2, and 0, 1 ends the bitmap before x = 3 is reached.
    const QByteArray bits = Bytes().u8(0).u8(2).u8(2).u8(0).u8(1).u8(1).u8(0).u8(1);   // skip two, one green
    const QImage image = decodeDib(ByteView(info), ByteView(bits), DibColors::Rgb);
    ASSERT_EQ(image.size(), QSize(4, 1));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 255, 0));
    EXPECT_EQ(qAlpha(image.pixel(3, 0)), 0);
}

TEST(DibDecoding, ImpossibleBitmapsAreRefusedBeforeAllocating)
{
    const QByteArray someBits(256, '\x55');
    // The first three headers ask for enormous rows: 65535 x 65535 at three bytes a pixel, a row
    // of 0x7FFFFFFF pixels, and the most negative 32-bit height. The last two are headers cut
    // short: 39 bytes against the 40 that dibHeader writes, and a size field of 0xFFFFFFFF with
    // twelve bytes behind it.
    const QByteArray infos[] = {
        dibHeader(65535, 65535, 24),
        dibHeader(0x7FFFFFFF, 1, 1),
        dibHeader(1, qint32(0x80000000u), 24),
        dibHeader(0, 5, 24),
        dibHeader(16, 16, 24),                       // needs 768 bytes of rows, has 256
        dibHeader(2, 2, 8, 0, 0xFFFFFFFFu),
        dibHeader(2, 2, 8, 0, 200),                  // colour table missing
        dibHeader(2, 2, 12),
        dibHeader(2, 2, 24, 1),                      // RLE8 needs 8 bits per pixel
        dibHeader(2, -2, 8, 1, 4) + FourColours,     // run-length bitmaps are never top-down
        QByteArray(39, '\x28'),
        Bytes().u32(0xFFFFFFFFu).i32(2).i32(2).data(),
    };
    for (const QByteArray& info : infos)
        EXPECT_TRUE(decodeDib(ByteView(info), ByteView(someBits), DibColors::Rgb).isNull()) << info.toHex().toStdString();
}

TEST(DibDecoding, PackedDibFindsItsRowsAfterTheColourTable)
{
    // The rows start right after the four-entry colour table, at byte 40 + 16 = 56.
    const QByteArray packed = dibHeader(2, 2, 8, 0, 4) + FourColours + Bytes().u8(2).u8(3).u16(0).u8(0).u8(1).u16(0).data();
    const QImage image = metafile::decodePackedDib(ByteView(packed), DibColors::Rgb);
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), Expected[0][0]);
    EXPECT_EQ(image.pixel(1, 1), Expected[1][1]);
}

} // namespace
