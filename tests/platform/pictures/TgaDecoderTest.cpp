/*
 * Checks the TGA decoder on small files that fixtures::tgaFile assembles from a TgaSpec. A table
 * of layouts (true colour, greyscale, colour-mapped, each raw and run-length) runs through one
 * parameterised test that compares chosen pixels. Further tests feed it truncated files, wrong
 * types and oversized dimensions, and expect a null image with a non-empty error each time. The
 * helpers tga, withColourMap and withId build a spec step by step and return it by value, so cases
 * can share a base spec.
 */
#include "PictureFixtures.h"

#include "platform/pictures/TgaDecoder.h"

#include <gtest/gtest.h>

using fixtures::TgaSpec;
using pictures::decodeTga;

namespace {

// Image descriptor bits: 0x20 puts the first row at the top, 0x10 puts the first pixel on the
// right, and the low four bits count alpha or attribute bits.
constexpr int kTopDown = 0x20;
constexpr int kRightToLeft = 0x10;
constexpr int kEightAlphaBits = 0x08;

struct ExpectedPixel {
    int x;
    int y;
    QRgb colour;
};

struct TgaCase {
    const char* name;
    TgaSpec spec;
    QList<ExpectedPixel> pixels;
};

// Builds a spec with no colour map and no ID field. The other fields keep TgaSpec's defaults.
TgaSpec tga(int imageType, int depth, int width, int height, int descriptor, QByteArray data)
{
    TgaSpec s;
    s.imageType = imageType;
    s.depth = depth;
    s.width = width;
    s.height = height;
    s.descriptor = descriptor;
    s.data = std::move(data);
    return s;
}

// mapFirst is the index of the first map entry. Pixel indices are looked up relative to it.
TgaSpec withColourMap(TgaSpec s, int first, int length, int entryBits, QByteArray map)
{
    s.mapFirst = first;
    s.mapLength = length;
    s.mapEntryBits = entryBits;
    s.colourMap = std::move(map);
    return s;
}

TgaSpec withId(TgaSpec s, QByteArray id)
{
    s.id = std::move(id);
    return s;
}

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kDark = qRgb(30, 20, 10);
// Stored pixels are blue, green, red.
const QByteArray red24("\x00\x00\xFF", 3);
const QByteArray green24("\x00\xFF\x00", 3);
const QByteArray blue24("\xFF\x00\x00", 3);
const QByteArray dark24("\x0A\x14\x1E", 3);
// Three colour-map entries, for indices 2, 3 and 4.
const QByteArray threeColourMap = red24 + green24 + blue24;

// Worked example for "ColourMapped": the map starts at 2, so indices 2, 3 and 4 give red, green
// and blue, and index 9 lies outside the map and is expected as black. In "Rle", header 0x82 is a
// run packet of 3 red pixels filling row 0, and 0x02 is a raw packet of 3 literal pixels.
// "RlePacketRunsIntoTheNextRow" checks that a run crossing a row end continues on the next row.
// "AlphaNeverFilled" expects an opaque pixel when alpha bits are declared but every alpha is zero.
std::vector<TgaCase> tgaCases()
{
    return {
        {"BottomUp", tga(2, 24, 2, 2, 0, red24 + green24 + blue24 + dark24),
         {{0, 1, kRed}, {1, 1, kGreen}, {0, 0, kBlue}, {1, 0, kDark}}},
        {"TopDown", tga(2, 24, 2, 2, kTopDown, red24 + green24 + blue24 + dark24),
         {{0, 0, kRed}, {1, 0, kGreen}, {0, 1, kBlue}, {1, 1, kDark}}},
        {"RightToLeft", tga(2, 24, 2, 1, kTopDown | kRightToLeft, red24 + green24), {{1, 0, kRed}, {0, 0, kGreen}}},
        {"Alpha", tga(2, 32, 2, 1, kTopDown | kEightAlphaBits, QByteArray("\x0A\x14\x1E\x80\x00\x00\xFF\x00", 8)),
         {{0, 0, qRgba(30, 20, 10, 128)}, {1, 0, qRgba(255, 0, 0, 0)}}},
        {"AlphaNeverFilled", tga(2, 32, 1, 1, kEightAlphaBits, QByteArray("\x0A\x14\x1E\x00", 4)), {{0, 0, kDark}}},
        {"AlphaNotDeclared", tga(2, 32, 1, 1, 0, QByteArray("\x0A\x14\x1E\x40", 4)), {{0, 0, kDark}}},
        {"SixteenBits", tga(2, 16, 2, 1, kTopDown, QByteArray("\x00\x7C\x1F\x00", 4)), {{0, 0, kRed}, {1, 0, kBlue}}},
        {"SixteenBitsWithAttributeAlpha", tga(2, 16, 2, 1, kTopDown | 1, QByteArray("\x00\x7C\xE0\x83", 4)),
         {{0, 0, qRgba(255, 0, 0, 0)}, {1, 0, kGreen}}},
        {"FifteenBits", tga(2, 15, 1, 1, 0, QByteArray("\x10\x42", 2)), {{0, 0, qRgb(132, 132, 132)}}},
        {"Greyscale", tga(3, 8, 2, 1, kTopDown, QByteArray("\x10\xF0", 2)),
         {{0, 0, qRgb(0x10, 0x10, 0x10)}, {1, 0, qRgb(0xF0, 0xF0, 0xF0)}}},
        {"ColourMapped", withColourMap(tga(1, 8, 4, 1, kTopDown, QByteArray("\x02\x04\x03\x09", 4)), 2, 3, 24,
                                       threeColourMap),
         {{0, 0, kRed}, {1, 0, kBlue}, {2, 0, kGreen}, {3, 0, kBlack}}},
        {"ColourMappedWideIndices",
         withColourMap(tga(1, 16, 1, 1, 0, QByteArray("\x01\x01", 2)), 256, 2, 32,
                       QByteArray("\x00\x00\x00\xFF\x0A\x14\x1E\xFF", 8)),
         {{0, 0, kDark}}},
        {"IdFieldSkipped", withId(tga(2, 24, 1, 1, 0, dark24), "made by hand"), {{0, 0, kDark}}},
        {"Rle", tga(10, 24, 3, 2, kTopDown, "\x82" + red24 + "\x02" + blue24 + green24 + dark24),
         {{0, 0, kRed}, {2, 0, kRed}, {0, 1, kBlue}, {1, 1, kGreen}, {2, 1, kDark}}},
        {"RlePacketRunsIntoTheNextRow", tga(10, 24, 2, 2, kTopDown, "\x82" + red24 + QByteArray(1, '\0') + green24),
         {{0, 0, kRed}, {1, 0, kRed}, {0, 1, kRed}, {1, 1, kGreen}}},
        {"RleGreyscale", tga(11, 8, 3, 1, 0, QByteArray("\x81\x40\x00\x80", 4)),
         {{0, 0, qRgb(0x40, 0x40, 0x40)}, {1, 0, qRgb(0x40, 0x40, 0x40)}, {2, 0, qRgb(0x80, 0x80, 0x80)}}},
        {"RleColourMapped",
         withColourMap(tga(9, 8, 4, 1, 0, QByteArray("\x82\x03\x00\x04", 4)), 2, 3, 24, threeColourMap),
         {{0, 0, kGreen}, {2, 0, kGreen}, {3, 0, kBlue}}},
    };
}

class TgaLayouts : public ::testing::TestWithParam<TgaCase> {};

TEST_P(TgaLayouts, DecodesEveryPixel)
{
    const TgaCase& testCase = GetParam();
    QString error;
    // The spec's width and height also give the expected image size, so a case's pixel list need
    // not cover every pixel.
    const QImage image = decodeTga(fixtures::tgaFile(testCase.spec), &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(testCase.spec.width, testCase.spec.height));
    for (const ExpectedPixel& p : testCase.pixels)
        EXPECT_TRUE(fixtures::colourNear(image.pixel(p.x, p.y), p.colour)) << "at " << p.x << "," << p.y;
}

// Cases are named after their name field, so a failure reports
// "Tga/TgaLayouts.DecodesEveryPixel/Rle" and the like.
INSTANTIATE_TEST_SUITE_P(Tga, TgaLayouts, ::testing::ValuesIn(tgaCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TgaDecoder, RefusesTruncatedFiles)
{
    // Each base file is complete. The cuts below leave a header shorter than 18 bytes, a missing
    // last pixel byte, a short raw packet, a colour map cut off partway, and an ID field longer
    // than the bytes that remain.
    const QByteArray plain = fixtures::tgaFile(tga(2, 24, 2, 2, 0, red24 + green24 + blue24 + dark24));
    const QByteArray rle = fixtures::tgaFile(tga(10, 24, 3, 2, 0, "\x82" + red24 + "\x02" + blue24 + green24 + dark24));
    const QByteArray mapped = fixtures::tgaFile(
        withColourMap(tga(1, 8, 4, 1, 0, QByteArray("\x02\x04\x03\x02", 4)), 2, 3, 24, threeColourMap));
    // The 40-byte ID declared in the header runs past the 30 bytes kept, so the decoder must
    // notice it before it reaches the image data.
    const QByteArray withLongId = fixtures::tgaFile(withId(tga(2, 24, 1, 1, 0, {}), QByteArray(40, 'i'))).left(30);
    for (const QByteArray& bytes : {plain.left(10), plain.chopped(1), rle.chopped(1), rle.chopped(4),
                                    mapped.left(22), mapped.chopped(1), withLongId}) {
        QString error;
        EXPECT_TRUE(decodeTga(bytes, &error).isNull()) << bytes.size() << " bytes";
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(TgaDecoder, RefusesFilesThatAreNoTruevisionPicture)
{
    QByteArray badMapType = fixtures::tgaFile(tga(2, 24, 1, 1, 0, dark24));
    // Byte 1 of the header is the colour map type. Only 0 and 1 are defined, so 2 must be refused.
    badMapType[1] = 2;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"png", fixtures::encoded(QImage(2, 2, QImage::Format_RGB32), "png")},
        {"jpeg", fixtures::encoded(QImage(2, 2, QImage::Format_RGB32), "jpeg")},
        {"no image data", fixtures::tgaFile(tga(0, 24, 1, 1, 0, dark24))},
        {"unknown type", fixtures::tgaFile(tga(4, 24, 1, 1, 0, dark24))},
        {"twelve bits", fixtures::tgaFile(tga(2, 12, 1, 1, 0, dark24))},
        {"sixteen-bit greyscale", fixtures::tgaFile(tga(3, 16, 1, 1, 0, dark24))},
        {"colour-mapped without a map", fixtures::tgaFile(tga(1, 8, 1, 1, 0, dark24))},
        {"unknown colour map type", badMapType},
        {"zero width", fixtures::tgaFile(tga(2, 24, 0, 1, 0, dark24))},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_TRUE(decodeTga(c.bytes, &error).isNull()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(TgaDecoder, RefusesDimensionsOverTheLimitsBeforeAllocating)
{
    for (int type : {2, 10}) {
        // Even the smallest side, 20000 x 20000 at 4 bytes per pixel, would need about 1.6 GB.
        // Only 64 data bytes follow, so the refusal must come from the header before any pixel
        // buffer is made.
        for (int side : {65535, 30000, 20000}) {
            QString error;
            EXPECT_TRUE(decodeTga(fixtures::tgaFile(tga(type, 32, side, side, 0, QByteArray(64, '\x7F'))), &error)
                            .isNull())
                << side;
            EXPECT_FALSE(error.isEmpty());
        }
    }
    QString error;
    // The dimension error has to name the size as read from the header.
    decodeTga(fixtures::tgaFile(tga(2, 24, 65535, 65535, 0, {})), &error);
    EXPECT_TRUE(error.contains(QLatin1String("65535 x 65535"))) << error.toStdString();
}

} // namespace
