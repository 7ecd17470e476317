/*
 * Tests JPEG loading in four parts. EXIF orientation is read from APP1 segments built by hand in
 * both byte orders and several field types. Each orientation value must turn the picture as
 * expected. A very large synthetic JPEG must load at screen size, and size-limit refusals must
 * name the limit that was broken. The helpers write segments byte by byte, so every field's layout
 * is under the test's control.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "PictureFixtures.h"
#include "platform/pictures/ExifOrientation.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/pictures/PictureScaling.h"
#include "support/TempDir.h"

using pictures::loadPicture;

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// Writes the low 16 bits in the chosen order: 0x1234 gives 12 34 big-endian and 34 12
// little-endian.
void appendU16(QByteArray& bytes, quint32 value, bool bigEndian)
{
    const char hi = char((value >> 8) & 0xff), lo = char(value & 0xff);
    bytes.append(bigEndian ? hi : lo);
    bytes.append(bigEndian ? lo : hi);
}

void appendU32(QByteArray& bytes, quint32 value, bool bigEndian)
{
    // The high half goes first for big-endian and second for little-endian, so 0x00010002 gives 00
    // 01 00 02 or 02 00 01 00.
    appendU16(bytes, bigEndian ? value >> 16 : value & 0xffff, bigEndian);
    appendU16(bytes, bigEndian ? value & 0xffff : value >> 16, bigEndian);
}

void appendSegment(QByteArray& bytes, quint8 marker, const QByteArray& payload)
{
    bytes.append(char(0xFF));
    bytes.append(char(marker));
    // The JPEG length field is always big-endian and counts its own two bytes but not the marker,
    // hence the + 2.
    appendU16(bytes, quint32(payload.size() + 2), true);
    bytes += payload;
}

// An EXIF segment whose first directory holds a date entry and then the
// orientation, stored with the given field type in the given byte order.
QByteArray exifSegment(int orientation, quint16 type, bool bigEndian)
{
    // Offsets count from the TIFF header. The 8 header bytes, the 2-byte entry count, two 12-byte
    // entries and the 4-byte next-directory link end at 38, where the 20-byte date text is placed.
    QByteArray tiff(bigEndian ? "MM" : "II");
    appendU16(tiff, 42, bigEndian);
    appendU32(tiff, 8, bigEndian);
    appendU16(tiff, 2, bigEndian);
    appendU16(tiff, 0x0132, bigEndian); // DateTime, ASCII, 20 bytes elsewhere
    appendU16(tiff, 2, bigEndian);
    appendU32(tiff, 20, bigEndian);
    appendU32(tiff, 38, bigEndian);
    appendU16(tiff, 0x0112, bigEndian);
    appendU16(tiff, type, bigEndian);
    appendU32(tiff, 1, bigEndian);
    // The value lives in the entry's 4-byte field. Types 4 and 9 fill it, types 3 and 8 use its
    // first two bytes, and any other type puts one byte first followed by three zeros.
    if (type == 4 || type == 9)
        appendU32(tiff, quint32(orientation), bigEndian);
    else if (type == 3 || type == 8)
        appendU16(tiff, quint32(orientation), bigEndian), appendU16(tiff, 0, bigEndian);
    else
        tiff.append(char(orientation)), tiff.append(QByteArray(3, '\0'));
    // A zero next-directory link ends the chain after this one directory.
    appendU32(tiff, 0, bigEndian);
    tiff += QByteArray("2024:06:01 12:00:00\0", 20);
    QByteArray segment;
    appendSegment(segment, 0xE1, QByteArray("Exif\0\0", 6) + tiff);
    return segment;
}

QByteArray withSegmentAfterStart(const QByteArray& jpeg, const QByteArray& segment)
{
    // Places the segment right after the two-byte start-of-image marker, ahead of the encoder's
    // own segments.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

struct OrientationCase {
    const char* name;
    quint16 type;
    bool bigEndian;
};

class ExifOrientationTypes : public ::testing::TestWithParam<OrientationCase> {};

// Stored with red on the left and blue on the right, a picture recorded as
// turned (6: a quarter turn clockwise to show it) shows red on top.
TEST_P(ExifOrientationTypes, AreHonoured)
{
    const OrientationCase& c = GetParam();
    const QByteArray stored = fixtures::encoded(fixtures::quadrants(40, 20, {kRed, kBlue, kRed, kBlue}), "jpeg");
    TempDir dir;
    for (const int orientation : {6, 8}) {
        const QByteArray file = withSegmentAfterStart(stored, exifSegment(orientation, c.type, c.bigEndian));
        // The raw-bytes reader must return the value, and loadPicture must then apply that same
        // value.
        EXPECT_EQ(pictures::jpegExifOrientation(file), orientation);
        const auto loaded = loadPicture(dir.write("turned.jpg", file));
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        // A quarter turn either way makes the 40 x 20 stored picture 20 x 40.
        ASSERT_EQ(loaded.image.size(), QSize(20, 40)) << "orientation " << orientation;
        // Rows 5 and 35 lie well inside the top and bottom halves, away from the blurred colour
        // edge; the tolerance of 64 absorbs compression error.
        const QRgb top = loaded.image.pixel(10, 5), bottom = loaded.image.pixel(10, 35);
        EXPECT_TRUE(fixtures::colourNear(top, orientation == 6 ? kRed : kBlue, 64)) << "orientation " << orientation;
        EXPECT_TRUE(fixtures::colourNear(bottom, orientation == 6 ? kBlue : kRed, 64)) << "orientation " << orientation;
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, ExifOrientationTypes,
                         ::testing::Values(OrientationCase{"ShortLittleEndian", 3, false},
                                           OrientationCase{"ShortBigEndian", 3, true},
                                           OrientationCase{"LongLittleEndian", 4, false},
                                           OrientationCase{"LongBigEndian", 4, true},
                                           OrientationCase{"Byte", 1, false},
                                           OrientationCase{"SignedLong", 9, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExifOrientation, EveryValueTurnsLikeTheStandardSays)
{
    // A 2 x 1 picture, red then blue, and where each orientation shows the red pixel.
    QImage stored(2, 1, QImage::Format_RGB32);
    stored.setPixel(0, 0, kRed);
    stored.setPixel(1, 0, kBlue);
    // Indexed by orientation. Value 0 leaves the picture as stored, like 1, and value 3 moves red
    // to (1, 0). Values 5 to 8 swap width and height, so the 2 x 1 picture becomes 1 x 2.
    const QPoint redAt[9] = {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 1}};
    for (int orientation = 0; orientation <= 8; ++orientation) {
        const QImage shown = pictures::applyExifOrientation(stored, orientation);
        ASSERT_EQ(shown.size(), orientation >= 5 ? QSize(1, 2) : QSize(2, 1)) << orientation;
        EXPECT_EQ(shown.pixel(redAt[orientation]), kRed) << orientation;
    }
}

TEST(ExifOrientation, BrokenOrMissingSegmentsGiveNone)
{
    const QByteArray stored = fixtures::encoded(fixtures::quadrants(8, 8, {kRed, kRed, kRed, kRed}), "jpeg");
    // Each segment departs from a valid one in a single way: cut short of its declared length,
    // orientation 0, orientation 9, or a rational field type. All of these, plus no segment, an
    // empty file and a cut length field, must give 0.
    QByteArray cut = exifSegment(6, 4, false);
    cut.chop(30); // the segment says it is longer than the file
    QByteArray zeroValue = exifSegment(0, 3, false);
    QByteArray tooLarge = exifSegment(9, 4, false);
    QByteArray unknownType = exifSegment(6, 5, false); // RATIONAL
    for (const QByteArray& file : {stored, QByteArray("\xFF\xD8", 2) + cut, withSegmentAfterStart(stored, zeroValue),
                                   withSegmentAfterStart(stored, tooLarge), withSegmentAfterStart(stored, unknownType),
                                   QByteArray(), QByteArray("\xFF\xD8\xFF\xE1\x00", 5)})
        EXPECT_EQ(pictures::jpegExifOrientation(file), 0);
}

// A flat grey baseline JPEG of any size, without ever holding its pixels:
// one component, Huffman tables with a single one-bit code each (DC
// difference 0, end of block), so every 8 x 8 block is two zero bits.
QByteArray flatGreyJpeg(int width, int height)
{
    QByteArray bytes("\xFF\xD8", 2);
    // Quantisation table 0 with 8-bit precision and every entry 1.
    appendSegment(bytes, 0xDB, QByteArray(1, '\0') + QByteArray(64, '\x01'));
    QByteArray frame("\x08", 1);
    appendU16(frame, quint32(height), true);
    appendU16(frame, quint32(width), true);
    // One component, id 1, sampling 1 x 1, quantisation table 0.
    frame += QByteArray("\x01\x01\x11\x00", 4);
    appendSegment(bytes, 0xC0, frame);
    QByteArray oneCode(16, '\0');
    oneCode[0] = 1;
    // A DC table (class 0, id 0) and an AC table (0x10: class 1, id 0), each holding one code of
    // length 1 for symbol 0. For DC that symbol is difference category 0; for AC it is end of
    // block.
    appendSegment(bytes, 0xC4, QByteArray(1, '\x00') + oneCode + QByteArray(1, '\0') + QByteArray(1, '\x10') + oneCode
                                   + QByteArray(1, '\0'));
    // One scan component with both table ids 0, spectral range 0 to 63 and no successive
    // approximation.
    appendSegment(bytes, 0xDA, QByteArray("\x01\x01\x00\x00\x3F\x00", 6));
    // Rounds each side up to whole 8 x 8 blocks. For 22500 x 33300 that gives 2813 x 4163 =
    // 11710519 blocks, or 23421038 bits.
    const qint64 blocks = qint64((width + 7) / 8) * ((height + 7) / 8);
    const qint64 bits = blocks * 2;
    QByteArray data((bits + 7) / 8, '\0');
    // 23421038 bits leave 6 in the last byte, so its 2 spare bits are set: 0x03. No other byte is
    // nonzero, so no 0xFF ever needs stuffing.
    if (bits % 8)
        data[data.size() - 1] = char((1 << (8 - bits % 8)) - 1); // padding bits are ones
    return bytes + data + QByteArray("\xFF\xD9", 2);
}

TEST(JpegDecoding, AHugeJpegLoadsWhenOnlyAScreenSizedPictureIsNeeded)
{
    TempDir dir;
    const QString path = dir.write("panorama.jpg", flatGreyJpeg(22500, 33300));
    const QSize screen(1920, 1080);
    const auto loaded = loadPicture(path, screen);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    // The expected size comes from coverSize for the full dimensions and the screen, so the test
    // follows that function rather than fixed numbers.
    EXPECT_EQ(loaded.image.size(), pictures::coverSize(QSize(22500, 33300), screen));
    // A zero DC value with no AC terms decodes to mid grey 128.
    EXPECT_TRUE(fixtures::colourNear(loaded.image.pixel(100, 100), qRgb(128, 128, 128), 2));
}

struct RefusalCase {
    const char* name;
    QByteArray file;
    QSize target;
    const char* named;    // the limit the refusal names
    const char* notNamed; // and the one it must not
};

TEST(JpegDecoding, ARefusalNamesTheLimitActuallyExceeded)
{
    // 22500 x 33300 is 749250000 pixels, with both sides under 40000. 40001 x 10 breaks only the
    // side limit. 45000 x 100 with a 40000 x 90 target is barely reduced and still breaks the side
    // limit. 30000 x 30000 remains over the pixel limit even at 28000 x 28000.
    const RefusalCase cases[] = {
        {"over the pixel limit at full size", fixtures::jpegHeader(22500, 33300), {}, "512 megapixels", "a side"},
        {"over the side limit", fixtures::jpegHeader(40001, 10), {}, "40000 pixels a side", "megapixels"},
        {"over the side limit, hardly reduced", fixtures::jpegHeader(45000, 100), QSize(40000, 90),
         "40000 pixels a side", "megapixels"},
        {"still over the pixel limit when reduced", fixtures::jpegHeader(30000, 30000), QSize(28000, 28000),
         "512 megapixels", "a side"},
    };
    for (const RefusalCase& c : cases) {
        TempDir dir;
        const auto loaded = loadPicture(dir.write("big.jpg", c.file), c.target);
        EXPECT_FALSE(loaded.ok()) << c.name;
        EXPECT_TRUE(loaded.error.contains(QLatin1String(c.named))) << c.name << ": " << loaded.error.toStdString();
        EXPECT_FALSE(loaded.error.contains(QLatin1String(c.notNamed))) << c.name << ": " << loaded.error.toStdString();
    }
}

} // namespace
