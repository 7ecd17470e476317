/*
 * Checks that renderMetafile copes with damaged and hostile input: it must either return an image
 * or return a null image with a non-empty error. sampleWmf and sampleEmf build files that exercise
 * many record kinds. The prefix test renders every truncation of them and the damage test changes
 * random bytes in them. The hostile cases put one bad record before a red square and read the
 * square's colour to tell whether playback skipped the record or stopped there. The last tests
 * check that input without a valid header fails with a message and that a success empties the
 * error string.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "MetafileBuilder.h"
#include "MetafileTestSupport.h"
#include "platform/metafile/MetafilePlayer.h"

using namespace metafiletest;

namespace {

const QColor Red(255, 0, 0), Blue(0, 0, 255), White(255, 255, 255);

// A 3 x 2 blue image with one red pixel, drawn as a bitmap by both sample files.
QImage sampleImage()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Blue);
    image.setPixel(1, 1, Red.rgb());
    return image;
}

// Header and colour table of a 4 x 2 eight-bit bitmap whose compressed pixels are rle8Rows. They
// are kept apart so the EMF can pass them as separate pieces while the WMF concatenates them into
// one record.
QByteArray rle8Dib()
{
    Bytes colours;
    colours.u32(0x0000FF).u32(0x00FF00).u32(0xFF0000).u32(0xFFFFFF);
    return dibHeader(4, 2, 8, 1, 4) + colours.data();
}

QByteArray rle8Rows()
{
    return Bytes().u8(4).u8(1).u8(0).u8(0).u8(0).u8(3).u8(2).u8(3).u8(0).u8(0).u8(0).u8(0).u8(1);
}

// An 8 x 8 one-bit bitmap with a two-entry colour table. Row y is the single byte 1 << y padded to
// four bytes with a zero byte and a zero word, because rows are 4-byte aligned.
QByteArray monochromePattern()
{
    Bytes dib;
    dib.raw(dibHeader(8, 8, 1, 0, 2)).u32(0x000000).u32(0xFFFFFF);
    for (int y = 0; y < 8; ++y)
        dib.u8(quint8(1 << y)).u8(0).u16(0);
    return dib;
}

// A little of everything the WMF player reads: objects, mapping, shapes,
// text, regions and bitmaps.
QByteArray sampleWmf(WmfBuilder file)
{
    // The 100 x 100 window gives the plain WMF a size. Pen, brush and font take object indexes 0,
    // 1 and 2, and the object created after restoreDc is selected as 3. The saveDc and
    // restoreDc(-1) pair encloses the map mode, extent and text records.
    return file.setWindow({0, 0}, {100, 100})
        .createPen(Blue, 3).selectObject(0)
        .createBrush(Red).selectObject(1)
        .createFont(-12, "DejaVu Sans").selectObject(2)
        .rectangle(5, 5, 40, 40)
        .ellipse(50, 5, 95, 40)
        .polygon(QPolygon({{5, 60}, {30, 50}, {40, 90}}))
        .polyline(QPolygon({{50, 60}, {90, 60}, {70, 90}}))
        .words(0x081A, {10, 50, 75, 90, 95, 95, 55, 55})                 // pie
        .words(0x0830, {10, 50, 75, 90, 95, 95, 55, 55})                 // chord
        .words(0x0817, {75, 90, 10, 50, 95, 95, 55, 55})                 // arc
        .words(0x061C, {10, 10, 90, 90, 60, 60})                         // round rectangle
        .record(0x0538, Bytes().u16(2).u16(3).u16(3).i16(0).i16(0).i16(10).i16(0).i16(0).i16(10)
                            .i16(20).i16(20).i16(30).i16(20).i16(20).i16(30))
        .saveDc()
        .setMapMode(7)
        .words(0x0410, {2, 1, 2, 1})                                     // scale window extent
        .textOut({10, 70}, "Text")
        .record(0x0A32, Bytes().i16(10).i16(10).u16(3).u16(6).i16(0).i16(0).i16(50).i16(50).raw("abc").u8(0)
                            .i16(5).i16(5).i16(5))
        .restoreDc(-1)
        .record(0x0142, Bytes().u16(5).u16(0).raw(monochromePattern())).selectObject(3)
        .record(0x06FF, Bytes().i16(0).i16(6).i32(0).i16(40).i16(1).i16(10).i16(0).i16(0).i16(50).i16(50)
                            .u16(2).u16(0).u16(50).u16(0).u16(50).u16(2))
        .words(0x012C, {4})                                              // select clip region
        .words(0x0228, {4, 3})                                           // fill region
        .words(0x061D, {0x0021, 0x00F0, 20, 20, 0, 0})                   // pattern blit
        .record(0x041F, Bytes().color(Blue).i16(5).i16(5))               // set pixel
        .stretchDib(QRect(60, 70, 30, 20), packedDib24(sampleImage()), sampleImage().size())
        .record(0x0940, Bytes().u32(0x008800C6).i16(0).i16(0).i16(2).i16(4).i16(10).i16(10)
                            .raw(rle8Dib()).raw(rle8Rows()))             // DIB blit, SRCAND
        .deleteObject(0)
        .finish();
}

// Covers the EMF player the way sampleWmf covers the WMF one. Its objects are created with
// explicit indexes 1 to 5, and deleteObject(1) removes the pen only after everything that used it.
QByteArray sampleEmf()
{
    // Region bytes shared by the clip-region and fill-region records below.
    const QByteArray rgnData = Bytes().u32(32).u32(1).u32(2).u32(32).i32(0).i32(0).i32(100).i32(100)
                                   .i32(0).i32(0).i32(50).i32(50).i32(50).i32(50).i32(100).i32(100);
    // Six floats followed by two 32-bit words, embedded unchanged in both the pattern-blit and
    // alpha-blend records.
    const QByteArray blitFields = Bytes().f32(1).f32(0).f32(0).f32(1).f32(0).f32(0).u32(0).u32(0);
    // 16 bytes, four repeats of one four-byte pattern, appended after the alpha-blend record's
    // bitmap header.
    QByteArray alphaRows;
    for (int i = 0; i < 4; ++i)
        alphaRows += Bytes().u8(128).u8(0).u8(0).u8(128).data();
    return hundredPixelEmf()
        .createPen(1, Blue, 3).selectObject(1)
        .createBrush(2, Red).selectObject(2)
        .createFont(3, -12, "DejaVu Sans").selectObject(3)
        .rectangle(5, 5, 40, 40)
        .ellipse(50, 5, 95, 40)
        .polygon(QPolygon({{5, 60}, {30, 50}, {40, 90}}))
        .polygon16(QPolygon({{50, 60}, {90, 60}, {70, 90}}))
        .record(45, Bytes().i32(55).i32(55).i32(95).i32(95).i32(90).i32(75).i32(50).i32(10))   // arc
        .record(47, Bytes().i32(55).i32(55).i32(95).i32(95).i32(90).i32(75).i32(50).i32(10))   // pie
        .record(55, Bytes().i32(55).i32(55).i32(95).i32(95).i32(90).i32(75).i32(50).i32(10))   // arc to
        .record(41, Bytes().i32(50).i32(50).u32(20).f32(30).f32(200))                           // angle arc
        .record(44, Bytes().i32(10).i32(10).i32(90).i32(90).i32(20).i32(20))                    // round rectangle
        .record(90, Bytes().i32(0).i32(0).i32(9).i32(9).u32(2).u32(4).u32(2).u32(2)
                        .i16(0).i16(0).i16(9).i16(9).i16(9).i16(0).i16(0).i16(9))               // poly-polyline
        .record(88, Bytes().i32(0).i32(0).i32(9).i32(9).u32(3).i16(20).i16(0).i16(40).i16(40).i16(60).i16(0))
        .beginPath().moveTo({10, 10}).lineTo({20, 20}).lineTo({10, 30}).endPath().fillPath()
        .beginPath().rectangle(20, 20, 80, 80).endPath().record(67, Bytes().u32(1))             // clip path
        .saveDc()
        .intersectClipRect(0, 0, 80, 80)
        .record(75, Bytes().u32(64).u32(1).raw(rgnData))                                        // clip region
        .record(36, Bytes().f32(1).f32(0.2f).f32(0).f32(1).f32(5).f32(5).u32(2))               // modify world
        .textOut({10, 70}, "Text")
        .record(84, Bytes().i32(0).i32(0).i32(-1).i32(-1).u32(1).f32(1).f32(1).i32(5).i32(5).u32(2).u32(76)
                        .u32(0x0006).i32(0).i32(0).i32(50).i32(50).u32(80).u16('a').u16('b').i32(7).i32(7))
        .record(108, Bytes().i32(10).i32(80).u32(3).u32(0x0300).u32(1).f32(1).f32(1).raw("xyz"))  // small text
        .restoreDc(-1)
        .record(95, Bytes().u32(4).u32(0).u32(0).u32(0).u32(0).u32(0x00010007).u32(4).u32(0).color(Blue)
                        .u32(0).u32(2).u32(3).u32(1)).selectObject(4)
        .polyline(QPolygon({{0, 95}, {99, 95}}))
        .record(94, Bytes().u32(5).u32(0).u32(32).u32(48).u32(80).u32(32).raw(monochromePattern()))
        .selectObject(5)
        .record(71, Bytes().i32(0).i32(0).i32(9).i32(9).u32(64).u32(5).raw(rgnData))          // fill region
        .record(76, Bytes().i32(0).i32(0).i32(9).i32(9).i32(10).i32(10).i32(20).i32(20).u32(0x00F00021).i32(0)
                        .i32(0).raw(blitFields).u32(0).u32(0).u32(0).u32(0))                     // pattern blit
        .record(114, Bytes().i32(0).i32(0).i32(0).i32(0).i32(10).i32(60).i32(40).i32(30).u8(0).u8(0).u8(255).u8(1)
                         .i32(0).i32(0).raw(blitFields).u32(108).u32(40).u32(148).u32(64).i32(4).i32(4)
                         .raw(dibHeader(4, 4, 32)).raw(alphaRows))                               // alpha blend
        .stretchDibits(QRect(60, 70, 30, 20), dibHeader(3, 2, 24), dib24Rows(sampleImage()), sampleImage().size())
        .stretchDibits(QRect(0, 0, 30, 20), rle8Dib(), rle8Rows(), QSize(4, 2))
        .deleteObject(1)
        .finish();
}

// shortestPicture is the first prefix length that must render; every shorter one must fail.
struct PrefixCase {
    const char* name;
    QByteArray file;
    int shortestPicture;  // shorter prefixes lack the header or (plain WMF) the window extent
};

class MetafilePrefixes : public ::testing::TestWithParam<PrefixCase> {};

// Every truncation either fails with an explanation or draws what it could.
TEST_P(MetafilePrefixes, EveryPrefixIsSafe)
{
    const PrefixCase& c = GetParam();
    // The loop covers every length from the empty prefix to the whole file, so records are also
    // cut in the middle.
    for (qsizetype length = 0; length <= c.file.size(); ++length) {
        const QByteArray prefix = c.file.left(length);
        QString error;
        const QImage image = metafile::renderMetafile(prefix, QSize(64, 64), &error);
        // Below the threshold, a null image must come with an explanation; from the threshold on,
        // any prefix must draw, even one that ends inside a record.
        if (length < c.shortestPicture) {
            EXPECT_TRUE(image.isNull()) << "length " << length;
            EXPECT_FALSE(error.isEmpty()) << "length " << length;
        } else {
            EXPECT_FALSE(image.isNull()) << "length " << length << ": " << error.toStdString();
        }
    }
}

// Both WMF cases use the same sampleWmf body, so only their header and threshold differ.
INSTANTIATE_TEST_SUITE_P(Files, MetafilePrefixes,
                         ::testing::Values(PrefixCase{"PlaceableWmf", sampleWmf(WmfBuilder::placeable(QRect(0, 0, 100, 100), 96)), 40},
                                           PrefixCase{"PlainWmf", sampleWmf(WmfBuilder::plain()), 18 + 20},
                                           PrefixCase{"Emf", sampleEmf(), 88}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hostile record followed by a red square: either playback stops at the
// record (the square stays white) or the record is skipped (the square is red).
enum class Outcome { Stops, Skipped };

// Each case sets exactly one of wmf or emf and leaves the other nullptr; the test picks the
// builder by which one is set.
struct HostileCase {
    const char* name;
    std::function<void(WmfBuilder&)> wmf;
    std::function<void(EmfBuilder&)> emf;
    Outcome outcome;
};

// The header claims 65535 x 65535 pixels but only 64 data bytes follow.
QByteArray hugeDib(quint16 bitCount)
{
    return dibHeader(65535, 65535, bitCount) + QByteArray(64, '\x7f');
}

// Stops cases corrupt a record's own size (zero, smaller than its header, or near 2^32), which
// leaves the next record's position unknown. Skipped cases keep the size right and put bad counts,
// offsets, bitmaps, transforms or object indexes inside the record.
const HostileCase hostileCases[] = {
    {"WmfRecordOfSizeZero", [](WmfBuilder& f) { f.rawRecord(0, 0x041B, QByteArray(8, 0)); }, nullptr, Outcome::Stops},
    {"WmfRecordShorterThanItsHeader", [](WmfBuilder& f) { f.rawRecord(2, 0x041B, QByteArray(8, 0)); }, nullptr, Outcome::Stops},
    {"WmfRecordOfHugeSize", [](WmfBuilder& f) { f.rawRecord(0xFFFFFFFFu, 0x041B, QByteArray(8, 0)); }, nullptr, Outcome::Stops},
    {"WmfPolygonClaimingMorePointsThanItHolds",
     [](WmfBuilder& f) { f.record(0x0324, Bytes().u16(0xFFFF).i16(0).i16(0).i16(50).i16(50).i16(0).i16(50)); },
     nullptr, Outcome::Skipped},
    {"WmfPolyPolygonWithHugeCounts",
     [](WmfBuilder& f) { f.record(0x0538, Bytes().u16(3).u16(0xFFFF).u16(0xFFFF).u16(0xFFFF).i16(1).i16(1)); },
     nullptr, Outcome::Skipped},
    {"WmfDibOf65535By65535",
     [](WmfBuilder& f) { f.stretchDib(QRect(0, 0, 100, 100), hugeDib(24), QSize(65535, 65535)); }, nullptr,
     Outcome::Skipped},
    {"WmfDibWithUnknownFormat",
     [](WmfBuilder& f) { f.stretchDib(QRect(0, 0, 100, 100), dibHeader(2, 2, 7, 99) + QByteArray(16, 0), QSize(2, 2)); },
     nullptr, Outcome::Skipped},
    {"WmfDibWithHugeColourTable",
     [](WmfBuilder& f) { f.stretchDib(QRect(0, 0, 100, 100), dibHeader(2, 2, 8, 0, 0xFFFFFFFFu) + QByteArray(16, 0), QSize(2, 2)); },
     nullptr, Outcome::Skipped},
    {"WmfTextLongerThanTheRecord",
     [](WmfBuilder& f) { f.record(0x0A32, Bytes().i16(10).i16(10).u16(0xFFFF).u16(0).raw("abc")); }, nullptr,
     Outcome::Skipped},
    {"WmfZeroWindowExtent", [](WmfBuilder& f) { f.words(0x020C, {0, 0}); }, nullptr, Outcome::Skipped},
    {"WmfUnknownObjectsAndUnbalancedRestore",
     [](WmfBuilder& f) { f.selectObject(0xFFFF).deleteObject(0x7FFF).restoreDc(-1000).restoreDc(30000); }, nullptr,
     Outcome::Skipped},
    {"WmfManyNestedSaves",
     [](WmfBuilder& f) { for (int i = 0; i < 10000; ++i) f.saveDc(); }, nullptr, Outcome::Skipped},
    {"WmfUnknownRecord", [](WmfBuilder& f) { f.record(0x7777, QByteArray(10, '\xff')); }, nullptr, Outcome::Skipped},
    {"EmfRecordOfSizeZero", nullptr, [](EmfBuilder& f) { f.rawRecord(43, 0, QByteArray(16, 0)); }, Outcome::Stops},
    {"EmfRecordOfSizeFour", nullptr, [](EmfBuilder& f) { f.rawRecord(43, 4, QByteArray(16, 0)); }, Outcome::Stops},
    {"EmfRecordOfHugeSize", nullptr, [](EmfBuilder& f) { f.rawRecord(43, 0xFFFFFFF0u, QByteArray(16, 0)); }, Outcome::Stops},
    {"EmfPolygonClaiming2To31Points", nullptr,
     [](EmfBuilder& f) { f.record(3, Bytes().i32(0).i32(0).i32(9).i32(9).u32(0x80000000u).i32(0).i32(0).i32(9).i32(9)); },
     Outcome::Skipped},
    {"EmfPolyPolygonClaimingHugeCounts", nullptr,
     [](EmfBuilder& f) {
         // The values after the bounds far exceed the few bytes that follow, and 0xFFFFFFFF plus
         // 0x7FFFFFFF already passes 2^32.
         f.record(8, Bytes().i32(0).i32(0).i32(9).i32(9).u32(0x40000000u).u32(0xFFFFFFFFu).u32(0x7FFFFFFF).u32(5));
     },
     Outcome::Skipped},
    {"EmfDibOf65535By65535", nullptr,
     [](EmfBuilder& f) { f.stretchDibits(QRect(0, 0, 100, 100), dibHeader(65535, 65535, 32), QByteArray(64, 1), {65535, 65535}); },
     Outcome::Skipped},
    {"EmfDibOffsetsOutsideTheRecord", nullptr,
     [](EmfBuilder& f) {
         Bytes r;
         // The values near 2^32 point far outside the record, and 0xFFFFFFF0 plus 40 wraps past
         // 2^32 in 32-bit arithmetic.
         r.i32(0).i32(0).i32(9).i32(9).i32(0).i32(0).i32(0).i32(0).i32(2).i32(2)
             .u32(0xFFFFFFF0u).u32(40).u32(80).u32(0xFFFFFFFFu).u32(0).u32(0x00CC0020).i32(100).i32(100);
         f.record(81, r);
     },
     Outcome::Skipped},
    {"EmfWorldTransformNotANumber", nullptr,
     [](EmfBuilder& f) { f.setWorldTransform(QTransform(qQNaN(), 0, 0, 1, 0, 0)).setWorldTransform(QTransform(0, 0, 0, 0, 0, 0)); },
     Outcome::Skipped},
    {"EmfTextClaimingHugeLength", nullptr,
     [](EmfBuilder& f) {
         Bytes r;
         // The record holds two characters, yet its fields claim values near 2^31 and 2^32.
         r.i32(0).i32(0).i32(9).i32(9).u32(1).f32(1).f32(1).i32(5).i32(5).u32(0x7FFFFFFF).u32(76).u32(0)
             .i32(0).i32(0).i32(9).i32(9).u32(0xFFFFFFF0u).u16('a').u16('b');
         f.record(84, r);
     },
     Outcome::Skipped},
    {"EmfPenWithHugeStyleCount", nullptr,
     [](EmfBuilder& f) {
         Bytes r;
         // The style count 0x80000000 far exceeds the three words after it, and the polyline then
         // strokes with this pen.
         r.u32(7).u32(0).u32(0).u32(0).u32(0).u32(0x00010007).u32(4).u32(0).color(Blue).u32(0).u32(0x80000000u).u32(3).u32(1);
         f.record(95, r).selectObject(7).polyline(QPolygon({{0, 0}, {99, 99}}));
     },
     Outcome::Skipped},
    {"EmfClipRegionClaimingHugeCount", nullptr,
     [](EmfBuilder& f) {
         // The count 0x7FFFFFFF claims far more rectangles than the record's bytes hold.
         f.record(75, Bytes().u32(48).u32(5).u32(32).u32(1).u32(0x7FFFFFFF).u32(0).i32(0).i32(0).i32(9).i32(9).i32(0).i32(0).i32(9).i32(9));
     },
     Outcome::Skipped},
    {"EmfHugeCoordinatesWithDashedPen", nullptr,
     [](EmfBuilder& f) {
         // Coordinates at plus and minus 2^31 - 1 span 4294967294 units, so their differences
         // overflow a 32-bit int.
         f.createPen(5, Blue, 0, 1).selectObject(5)
             .polyline(QPolygon({{-2147483647, -2147483647}, {2147483647, 2147483647}, {-2147483647, 2147483647}}))
             .ellipse(-2147483647, -2147483647, 2147483647, 2147483647);
     },
     Outcome::Skipped},
    {"EmfUnknownObjects", nullptr,
     [](EmfBuilder& f) { f.selectObject(0x80000000u | 999).selectObject(123456).deleteObject(0xFFFFFFFFu); },
     Outcome::Skipped},
};

class MetafileHostileRecord : public ::testing::TestWithParam<HostileCase> {};

TEST_P(MetafileHostileRecord, IsSkippedOrEndsPlayback)
{
    const HostileCase& c = GetParam();
    QByteArray file;
    // The hostile record goes after the header and before the square, so the square's colour tells
    // whether playback went on past it.
    if (c.wmf) {
        WmfBuilder wmf = hundredUnitWmf();
        c.wmf(wmf);
        // A WMF builder numbers objects itself, so its brush is selected as 0; the EMF brush is
        // created with the explicit index 1.
        file = wmf.createBrush(Red).selectObject(0).rectangle(20, 20, 80, 80).finish();
    } else {
        EmfBuilder emf = hundredPixelEmf();
        c.emf(emf);
        file = emf.createBrush(1, Red).selectObject(1).rectangle(20, 20, 80, 80).finish();
    }
    QString error;
    const QImage image = metafile::renderMetafile(file, QSize(100, 100), &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    // 50,50 lies inside the 20..80 square. Even a playback that stops must still return an image,
    // so the assert comes first.
    EXPECT_TRUE(isNear(image.pixel(50, 50), c.outcome == Outcome::Skipped ? Red : White));
}

INSTANTIATE_TEST_SUITE_P(Cases, MetafileHostileRecord, ::testing::ValuesIn(hostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Bytes changed at random (with a fixed seed) give a picture or an explanation, never a crash.
TEST(MetafileDamage, RandomlyChangedBytesAreSafe)
{
    constexpr int Rounds = 300;
    const QByteArray originals[] = {sampleWmf(WmfBuilder::placeable(QRect(0, 0, 100, 100), 96)),
                                    sampleWmf(WmfBuilder::plain()), sampleEmf()};
    // A fixed seed makes every round repeatable.
    std::mt19937 random(20240601);
    for (int round = 0; round < Rounds; ++round) {
        // round % 3 cycles through the three sample files.
        QByteArray bytes = originals[round % 3];
        const int changes = 1 + int(random() % 8);
        for (int i = 0; i < changes; ++i)
            bytes[qsizetype(random() % bytes.size())] = char(random() % 2 ? random() : 0xFF);
        QString error;
        // Every fourth round, from round 0, asks for the natural size instead of 64 x 64.
        const QImage image = metafile::renderMetafile(bytes, round % 4 ? QSize(64, 64) : QSize(), &error);
        // Exactly one of the two must hold: a null image with a message, or an image with an empty
        // error.
        EXPECT_EQ(image.isNull(), !error.isEmpty()) << "round " << round;
    }
}

TEST(MetafileInput, DataWithoutMetafileHeaderIsAnError)
{
    // Empty input, another format's signature, all zeros, a lone EMF type, and a WMF header with
    // an unrecognised version must each fail with a message.
    const QByteArray notMetafiles[] = {
        QByteArray(),
        QByteArray("\x89PNG\r\n\x1a\n0000000000000000000000000000000000000000000000", 52),
        QByteArray(200, '\0'),
        QByteArray("\x01\x00\x00\x00", 4),                                       // EMF type without signature
        Bytes().u16(1).u16(9).u16(0x0200).u32(0).u16(0).u32(0).u16(0).data(),    // unknown WMF version
    };
    for (const QByteArray& bytes : notMetafiles) {
        QString error;
        EXPECT_TRUE(metafile::renderMetafile(bytes, QSize(50, 50), &error).isNull());
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(MetafileInput, AnEmfHeaderRecordLargerThanTheFileIsAnError)
{
    QByteArray emf = EmfBuilder(QRect(0, 0, 9, 9), QRect(0, 0, 100, 100), QSize(100, 100), QSize(10, 10)).finish();
    // Writing 0xFF into bytes 4 and 5 makes the header record claim far more bytes than the file
    // holds.
    emf[4] = char(0xFF);
    emf[5] = char(0xFF);
    QString error;
    EXPECT_TRUE(metafile::renderMetafile(emf, QSize(), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

TEST(MetafileInput, AnEmptyMetafileWithoutSizeIsAnError)
{
    QString error;
    // A plain WMF with no window and no drawing has nothing to size it by, so an empty target must
    // fail.
    EXPECT_TRUE(metafile::renderMetafile(WmfBuilder::plain().finish(), QSize(), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

TEST(MetafileInput, SuccessClearsAnEarlierError)
{
    // error starts non-empty, so the test can see that success resets it rather than leaving it
    // unchanged.
    QString error = "earlier";
    EXPECT_FALSE(metafile::renderMetafile(sampleEmf(), QSize(10, 10), &error).isNull());
    EXPECT_TRUE(error.isEmpty());
}

} // namespace
