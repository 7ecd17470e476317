/*
 * Tests the PCX and DCX decoders on files that fixtures build from a PcxSpec. A table of layouts,
 * from one-bit monochrome through planar and packed palettes to 24- and 32-bit colour, runs once
 * plain and once run-length encoded. Each run checks chosen pixels. Further tests cover runs that
 * cross line ends, truncation, input that is no PCX, size limits, and reading the first DCX page.
 */
#include "PictureFixtures.h"

#include "platform/pictures/DcxDecoder.h"
#include "platform/pictures/PcxDecoder.h"

#include <gtest/gtest.h>

using fixtures::PcxSpec;
using pictures::decodeDcx;
using pictures::decodePcx;

namespace {

struct ExpectedPixel {
    int x;
    int y;
    QRgb colour;
};

struct PcxCase {
    const char* name;
    PcxSpec spec;
    QList<ExpectedPixel> pixels;
};

// Entry i is (i*16, 255-i*16, i*8), so index 5 is (80, 175, 40) and a wrong index shows up as a
// wrong colour.
QList<QRgb> sixteenColours()
{
    QList<QRgb> colours;
    for (int i = 0; i < 16; ++i)
        colours << qRgb(i * 16, 255 - i * 16, i * 8);
    return colours;
}

// Entry i is (i, 255-i, i/2), which never equals (i, i, i), so a palette lookup can be told apart
// from reading the index as a grey level.
QList<QRgb> rampPalette()
{
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours << qRgb(i, 255 - i, i / 2);
    return colours;
}

// bytesPerLine counts per plane; each line in lines holds planes x bytesPerLine bytes, for example
// 3 x 2 = 6 in trueColourSpec.
PcxSpec spec(int bits, int planes, int width, int height, int bytesPerLine, QByteArray lines)
{
    PcxSpec s;
    s.bitsPerPixel = bits;
    s.planes = planes;
    s.width = width;
    s.height = height;
    s.bytesPerLine = bytesPerLine;
    s.lines = std::move(lines);
    return s;
}

PcxSpec withHeaderPalette(PcxSpec s, QList<QRgb> palette)
{
    s.headerPalette = std::move(palette);
    return s;
}

PcxSpec withEndPalette(PcxSpec s)
{
    s.endPalette = rampPalette();
    return s;
}

PcxSpec atOrigin(PcxSpec s, int xMin, int yMin)
{
    s.xMin = xMin;
    s.yMin = yMin;
    return s;
}

PcxSpec asVersion(PcxSpec s, int version)
{
    s.version = version;
    return s;
}

// Each line: the red plane, the green plane, the blue plane.
PcxSpec trueColourSpec()
{
    return spec(8, 3, 2, 2, 2, QByteArray("\xFF\x00\x00\xFF\x00\x00" "\x00\x0A\x00\x14\xFF\x1E", 12));
}

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

std::vector<PcxCase> pcxCases()
{
    const QList<QRgb> ega = sixteenColours();
    const QList<QRgb> ramp = rampPalette();
    // In the eight-colour row, planes 80, 40, C0 give pixel 0 bits 1 0 1 (index 5) and pixel 1
    // bits 0 1 1 (index 6). Version 3 without a palette maps index 1 to (0,0,AA) and index 12 to
    // (FF,55,55). Packed 1E 70 gives 1, 14, 7. The 256-colour row has one padding byte per line.
    // The off-origin window leaves pixels at (0, 0).
    return {
        // Bits 1 0 1 1 0 0 0 0 | 0 1 over 10 pixels, then a black line.
        {"Monochrome", spec(1, 1, 10, 2, 2, QByteArray("\xB0\x40\x00\x00", 4)),
         {{0, 0, kWhite}, {1, 0, kBlack}, {3, 0, kWhite}, {8, 0, kBlack}, {9, 0, kWhite}, {5, 1, kBlack}}},
        // Indices 0 5 10 15: planes hold bits 0 to 3 of each index.
        {"SixteenColourPlanar",
         withHeaderPalette(spec(1, 4, 4, 1, 2, QByteArray("\x50\x00\x30\x00\x50\x00\x30\x00", 8)), ega),
         {{0, 0, ega[0]}, {1, 0, ega[5]}, {2, 0, ega[10]}, {3, 0, ega[15]}}},
        {"EightColourPlanar", withHeaderPalette(spec(1, 3, 2, 1, 2, QByteArray("\x80\x00\x40\x00\xC0\x00", 6)), ega),
         {{0, 0, ega[5]}, {1, 0, ega[6]}}},
        {"SixteenColourPlanarWithoutPalette",
         asVersion(spec(1, 4, 2, 1, 2, QByteArray("\x80\x00\x00\x00\x40\x00\x40\x00", 8)), 3),
         {{0, 0, qRgb(0, 0, 0xaa)}, {1, 0, qRgb(0xff, 0x55, 0x55)}}},
        {"SixteenColourPacked", withHeaderPalette(spec(4, 1, 3, 1, 2, QByteArray("\x1E\x70", 2)), ega),
         {{0, 0, ega[1]}, {1, 0, ega[14]}, {2, 0, ega[7]}}},
        // Indices 3 0 1 2 3.
        {"FourColourPacked", withHeaderPalette(spec(2, 1, 5, 1, 2, QByteArray("\xC6\xC0", 2)), ega),
         {{0, 0, ega[3]}, {1, 0, ega[0]}, {2, 0, ega[1]}, {3, 0, ega[2]}, {4, 0, ega[3]}}},
        {"TwoHundredFiftySixColours",
         withEndPalette(spec(8, 1, 3, 2, 4, QByteArray("\x00\x80\xFF\x00\x07\x07\x07\x00", 8))),
         {{0, 0, ramp[0]}, {1, 0, ramp[128]}, {2, 0, ramp[255]}, {0, 1, ramp[7]}, {2, 1, ramp[7]}}},
        {"GreyWithoutEndPalette", spec(8, 1, 2, 1, 2, QByteArray("\x10\xF0", 2)),
         {{0, 0, qRgb(0x10, 0x10, 0x10)}, {1, 0, qRgb(0xF0, 0xF0, 0xF0)}}},
        {"TrueColour", trueColourSpec(),
         {{0, 0, qRgb(255, 0, 0)}, {1, 0, qRgb(0, 255, 0)}, {0, 1, qRgb(0, 0, 255)}, {1, 1, qRgb(10, 20, 30)}}},
        {"TrueColourWithAlpha", spec(8, 4, 1, 1, 2, QByteArray("\x0A\x00\x14\x00\x1E\x00\x80\x00", 8)),
         {{0, 0, qRgba(10, 20, 30, 128)}}},
        {"OnePixel", withEndPalette(spec(8, 1, 1, 1, 2, QByteArray("\xC8\x00", 2))), {{0, 0, ramp[0xC8]}}},
        {"WindowOffFromOrigin", atOrigin(spec(8, 1, 2, 1, 2, QByteArray("\x10\xF0", 2)), 100, 50),
         {{0, 0, qRgb(0x10, 0x10, 0x10)}, {1, 0, qRgb(0xF0, 0xF0, 0xF0)}}},
    };
}

class PcxLayouts : public ::testing::TestWithParam<std::tuple<PcxCase, bool>> {};

TEST_P(PcxLayouts, DecodesEveryPixel)
{
    // The structured binding copies the case, so rle can be set on this run's own spec.
    auto [testCase, rle] = GetParam();
    testCase.spec.rle = rle;
    QString error;
    const QImage image = decodePcx(fixtures::pcxFile(testCase.spec), &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(testCase.spec.width, testCase.spec.height));
    for (const ExpectedPixel& p : testCase.pixels)
        EXPECT_TRUE(fixtures::colourNear(image.pixel(p.x, p.y), p.colour)) << "at " << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(Pcx, PcxLayouts, ::testing::Combine(::testing::ValuesIn(pcxCases()), ::testing::Bool()),
                         [](const auto& info) {
                             // Yields names such as MonochromeRle and MonochromePlain.
                             return std::string(std::get<0>(info.param).name)
                                  + (std::get<1>(info.param) ? "Rle" : "Plain");
                         });

TEST(PcxDecoder, RunsMayCarryOnIntoTheNextLine)
{
    PcxSpec s = spec(8, 1, 2, 2, 2, {});
    QByteArray bytes = fixtures::pcxFile(s);
    bytes += QByteArray("\xC3\x2A\x05", 3); // three bytes 0x2A, then 0x05
    QString error;
    const QImage image = decodePcx(bytes, &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.pixel(0, 1), qRgb(0x2A, 0x2A, 0x2A));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0x05, 0x05, 0x05));
}

TEST(PcxDecoder, RefusesTruncatedData)
{
    for (bool rle : {true, false}) {
        PcxSpec s = trueColourSpec();
        s.rle = rle;
        const QByteArray whole = fixtures::pcxFile(s);
        // Cuts at nothing, partway into the header, and one byte short of the whole file; each cut
        // must fail with a message.
        for (qsizetype cut : {qsizetype(0), qsizetype(60), whole.size() - 1}) {
            QString error;
            EXPECT_TRUE(decodePcx(whole.left(cut), &error).isNull()) << "cut at " << cut;
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

TEST(PcxDecoder, RefusesFilesThatAreNoPcx)
{
    // 8 bits in two planes is no layout the decoder accepts, and 2-byte lines cannot hold 5
    // one-byte pixels.
    PcxSpec twoPlanesOfBytes = spec(8, 2, 1, 1, 2, QByteArray(4, '\0'));
    PcxSpec shortLines = spec(8, 1, 5, 1, 2, QByteArray(2, '\0'));
    QByteArray badEncoding = fixtures::pcxFile(trueColourSpec());
    // Byte 2 of a PCX header is the encoding field; 7 is not a known encoding.
    badEncoding[2] = 7;
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"png", fixtures::encoded(QImage(2, 2, QImage::Format_RGB32), "png"), "not a PCX picture"},
        {"text", QByteArray(200, 'x'), "not a PCX picture"},
        {"bad encoding", badEncoding, "not a PCX picture"},
        {"two planes of bytes", fixtures::pcxFile(twoPlanesOfBytes), "not supported"},
        {"lines shorter than the width", fixtures::pcxFile(shortLines), "too short"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_TRUE(decodePcx(c.bytes, &error).isNull()) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.name << ": " << error.toStdString();
    }
}

TEST(PcxDecoder, RefusesDimensionsOverTheLimitsBeforeAllocating)
{
    // 65535 a side is over the side limit; 30000 a side over the pixel limit;
    // 20000 a side is allowed but a few bytes cannot hold it.
    for (int side : {65535, 30000, 20000}) {
        // Only 64 bytes of data follow. The first two sides must be refused from the header alone,
        // and 20000 x 20000 in three planes passes the limits but cannot be filled from 64 bytes.
        PcxSpec s = spec(8, 3, side, side, side, QByteArray(64, '\x07'));
        QString error;
        EXPECT_TRUE(decodePcx(fixtures::pcxFile(s), &error).isNull()) << side;
        EXPECT_FALSE(error.isEmpty());
    }
    QString error;
    // The message quotes the size from the header.
    decodePcx(fixtures::pcxFile(spec(8, 3, 65535, 65535, 65535, {})), &error);
    EXPECT_TRUE(error.contains(QLatin1String("65535 x 65535"))) << error.toStdString();
}

QByteArray paletteAtPageEnd()
{
    // Another page follows this one in the DCX test, so its end palette sits at the end of the
    // page, not of the file, and pixels 1 and 2 must still map to ramp entries.
    return fixtures::pcxFile(withEndPalette(spec(8, 1, 2, 1, 2, QByteArray("\x01\x02", 2))));
}

TEST(DcxDecoder, DecodesTheFirstPage)
{
    const QByteArray second = fixtures::pcxFile(trueColourSpec());
    QString error;
    const QImage image = decodeDcx(fixtures::dcxFile({paletteAtPageEnd(), second}), &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixel(0, 0), rampPalette()[1]);
    EXPECT_EQ(image.pixel(1, 0), rampPalette()[2]);
}

TEST(DcxDecoder, RefusesBrokenFiles)
{
    const QByteArray good = fixtures::dcxFile({fixtures::pcxFile(trueColourSpec())});
    QByteArray pageOutside = good;
    // Byte 4 starts the first page's offset; 0xF0 there moves the page outside the file, as the
    // expected message says.
    pageOutside[4] = char(0xF0);
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"plain pcx", fixtures::pcxFile(trueColourSpec()), "not a DCX picture"},
        {"magic only", good.left(4), "not a DCX picture"},
        {"no page", fixtures::dcxFile({}), "no page"},
        {"page outside the file", pageOutside, "outside the file"},
        {"truncated page", good.left(good.size() - 3), "first DCX page: the PCX picture data ends early"},
        {"page that is no pcx", fixtures::dcxFile({QByteArray(300, 'x')}), "first DCX page: the file is not a PCX"},
    };
    for (const auto& c : cases) {
        QString error;
        // Each refusal gives a null image and a message with the listed reason; page errors are
        // prefixed with the first DCX page.
        EXPECT_TRUE(decodeDcx(c.bytes, &error).isNull()) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.name << ": " << error.toStdString();
    }
}

} // namespace
