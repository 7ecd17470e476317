/*
 * Tests the SWF header reader and the body decompressors. readSwfHeader must give the same
 * version, stage in twips, rate and frame count for plain, zlib and LZMA files built from one
 * movie. It must decode signed stage fields of any bit width and refuse each damaged header with
 * an error naming the reason. The inflate functions must stop at a byte limit and keep what came
 * before damage. A stated huge LZMA dictionary must not cost more memory than the output needs.
 * readSwfHeaderFile must report an unreadable path.
 */
#include <gtest/gtest.h>

#include "platform/flash/SwfHeader.h"
#include "platform/flash/SwfInflate.h"
#include "platform/flash/SwfPlayOnce.h"

#include <QtEndian>

#include "TestSwf.h"
#include "support/MemoryBound.h"

using platform::SwfCompression;
using platform::SwfHeaderRead;
using platform::readSwfHeader;

namespace {

testswf::Movie threeFrames()
{
    testswf::Movie movie;
    // Version 9, a 550 x 400 stage and 12.5 fps are all values the header checks below look for.
    movie.version = 9;
    movie.widthPixels = 550;
    movie.heightPixels = 400;
    movie.framesPerSecond = 12.5;
    movie.frames = {Qt::red, Qt::green, Qt::blue};
    return movie;
}

QByteArray withStatedLength(QByteArray file, quint32 length)
{
    // Writes the claimed length as little-endian into bytes 4 to 7. The file is taken by value, so
    // the caller's copy is untouched.
    qToLittleEndian(length, file.data() + 4);
    return file;
}

struct GoodCase {
    const char* name;
    QByteArray file;
    SwfCompression compression;
};

class ReadsEachCompression : public ::testing::TestWithParam<GoodCase> {};

TEST_P(ReadsEachCompression, VersionStageRateAndFrames)
{
    const SwfHeaderRead read = readSwfHeader(GetParam().file);
    ASSERT_TRUE(read.header) << read.error.toStdString();
    EXPECT_EQ(read.header->compression, GetParam().compression);
    EXPECT_EQ(read.header->version, 9);
    // The stage is held in twips, 20 per pixel, so 550 becomes 11000.
    EXPECT_EQ(read.header->widthTwips(), 550 * 20);
    EXPECT_EQ(read.header->heightTwips(), 400 * 20);
    // The rate is stored as fps times 256, here 3200, which converts back to exactly 12.5.
    EXPECT_DOUBLE_EQ(read.header->framesPerSecond(), 12.5);
    EXPECT_EQ(read.header->frameCount, 3);
    // For every compression, declaredLength is the uncompressed length, so it matches the plain
    // file's size.
    EXPECT_EQ(read.header->declaredLength, quint32(testswf::plain(threeFrames()).size()));
    EXPECT_EQ(read.header->headerLength, 8 + 10 + 4); // 5 + 4 * 17 bits of RECT take 10 bytes
}

INSTANTIATE_TEST_SUITE_P(
    Swf, ReadsEachCompression,
    ::testing::Values(GoodCase{"plain", testswf::plain(threeFrames()), SwfCompression::None},
                      GoodCase{"zlib", testswf::zlibCompressed(testswf::plain(threeFrames())), SwfCompression::Zlib},
                      GoodCase{"lzma", testswf::lzmaCompressed(testswf::plain(threeFrames())), SwfCompression::Lzma}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SwfHeader, ReadsASignedStageOfAnyFieldWidth)
{
    // 5 bits of field width 3: xMin -4, xMax 3, yMin -1, yMax 0.
    QByteArray body;
    body += char(0b00011100); // width 3, xMin 100 (-4)
    body += char(0b01111100); // xMax 011, yMin 111, yMax 00.
    body += char(0b00000000); // yMax .0
    body += QByteArray("\x00\x18\x07\x00", 4); // 24 fps, 7 frames
    // Version 6 and a stated length of 64, above the 15-byte header, so the length check passes.
    const QByteArray file = QByteArray("FWS\x06", 4) + QByteArray("\x40\x00\x00\x00", 4) + body;
    const SwfHeaderRead read = readSwfHeader(file);
    ASSERT_TRUE(read.header) << read.error.toStdString();
    EXPECT_EQ(read.header->xMin, -4);
    EXPECT_EQ(read.header->xMax, 3);
    EXPECT_EQ(read.header->yMin, -1);
    EXPECT_EQ(read.header->yMax, 0);
    // frameRate keeps the raw stored value, fps times 256.
    EXPECT_EQ(read.header->frameRate, 24 * 256);
    EXPECT_EQ(read.header->frameCount, 7);
    // Five bits of width plus four 3-bit fields make 17 bits, which need 3 bytes.
    EXPECT_EQ(read.header->headerLength, 8 + 3 + 4);
}

struct BadCase {
    const char* name;
    QByteArray file;
    const char* error;
};

class RefusesDamagedHeaders : public ::testing::TestWithParam<BadCase> {};

TEST_P(RefusesDamagedHeaders, WithAReason)
{
    const SwfHeaderRead read = readSwfHeader(GetParam().file);
    EXPECT_FALSE(read.header);
    EXPECT_TRUE(read.error.contains(QLatin1String(GetParam().error))) << read.error.toStdString();
}

// Built once when the program loads and shared by the damaged cases below.
const QByteArray kPlain = testswf::plain(threeFrames());
const QByteArray kZlib = testswf::zlibCompressed(kPlain);
const QByteArray kLzma = testswf::lzmaCompressed(kPlain);

INSTANTIATE_TEST_SUITE_P(
    Swf, RefusesDamagedHeaders,
    ::testing::Values(
        BadCase{"empty", QByteArray(), "cut off"},
        BadCase{"signatureOnly", kPlain.left(3), "cut off"},
        BadCase{"wrongSignature", "GWS" + kPlain.mid(3), "not a Shockwave Flash file"},
        BadCase{"lowerCaseSignature", "fws" + kPlain.mid(3), "not a Shockwave Flash file"},
        BadCase{"pngFile", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not a Shockwave Flash file"},
        BadCase{"plainCutInPrefix", kPlain.left(6), "cut off"},
        BadCase{"plainCutInStage", kPlain.left(12), "cut off"},
        BadCase{"plainCutBeforeFrameCount", kPlain.left(8 + 10 + 3), "cut off"},
        BadCase{"stateLengthShorterThanHeader", withStatedLength(kPlain, 12), "shorter than the header"},
        BadCase{"zlibCutInStream", kZlib.left(12), "cut off"},
        BadCase{"zlibGarbage", kZlib.left(8) + QByteArray(40, '\x55'), "damaged zlib data"},
        BadCase{"zlibLyingLength", withStatedLength(kZlib, 3), "shorter than the header"},
        BadCase{"lzmaCutInProperties", kLzma.left(14), "LZMA properties cut off"},
        BadCase{"lzmaBadProperties", kLzma.left(12) + QByteArray(1, char(0xff)) + kLzma.mid(13), "bad LZMA properties"},
        BadCase{"lzmaCutInStream", kLzma.left(8 + 9 + 3), "cut off"},
        BadCase{"lzmaLyingLength", withStatedLength(kLzma, 0), "shorter than the header"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SwfInflate, NeverWritesMoreThanTheLimit)
{
    // 16 MB of zeros behind a header.
    const QByteArray zeros(16 * 1024 * 1024, '\0');
    // 16 MB of zeros compress to a small stream. sliced(8) drops the outer prefix, so the inflate
    // function sees only the stream.
    QByteArray bomb = testswf::zlibCompressed(QByteArray("FWS\x0a", 4) + QByteArray(4, '\0') + zeros);
    // Output stops exactly at a limit of 21 bytes.
    EXPECT_EQ(platform::inflateZlibBody(QByteArrayView(bomb).sliced(8), 21).bytes.size(), 21);
    const platform::SwfInflated limited = platform::inflateZlibBody(QByteArrayView(bomb).sliced(8), 100000);
    EXPECT_EQ(limited.bytes.size(), 100000);
    // streamEnded false tells the caller the limit cut the output, not the end of the stream.
    EXPECT_FALSE(limited.streamEnded);
    const QByteArray lzmaBomb = testswf::lzmaCompressed(QByteArray(8, 'x') + zeros);
    EXPECT_EQ(platform::inflateLzmaBody(QByteArrayView(lzmaBomb).sliced(8), 21).bytes.size(), 21);
}

TEST(SwfInflate, EndsWithTheStreamAndKeepsWhatCameBeforeDamage)
{
    const QByteArray whole = platform::inflateZlibBody(QByteArrayView(kZlib).sliced(8), 1 << 20).bytes;
    EXPECT_EQ(whole, kPlain.mid(8));
    const QByteArray lzma = platform::inflateLzmaBody(QByteArrayView(kLzma).sliced(8), 1 << 20).bytes;
    EXPECT_EQ(lzma, kPlain.mid(8));
    // Thirty stream bytes are far short of the body. Decoding stops without the stream's end, and
    // what came out is a true prefix of the body.
    const platform::SwfInflated cut = platform::inflateZlibBody(QByteArrayView(kZlib).sliced(8, 30), 1 << 20);
    EXPECT_FALSE(cut.streamEnded);
    EXPECT_LT(cut.bytes.size(), kPlain.size() - 8);
    EXPECT_EQ(cut.bytes, kPlain.mid(8, cut.bytes.size()));
}

// A small compressed movie whose LZMA properties state a dictionary of almost 4 GB.
QByteArray withHugeLzmaDictionary()
{
    QByteArray file = testswf::lzmaCompressed(testswf::plain(threeFrames()));
    // Overwrites the 4-byte dictionary size at offset 13, one byte into the LZMA properties.
    qToLittleEndian<quint32>(4227202016u, file.data() + 8 + 4 + 1);
    return file;
}

TEST(SwfInflate, AStatedHugeDictionaryCostsNoMoreThanTheOutput)
{
    const QByteArray file = withHugeLzmaDictionary();
    ASSERT_LT(file.size(), 200);
    constexpr qint64 kFewMegabytes = 8 * 1024 * 1024;
    // runWithinMemory caps the work at 8 MB; succeeded means reading the header, and then the
    // playOnceMovie rewrite, fit under that cap despite the stated dictionary.
    EXPECT_TRUE(runWithinMemory(kFewMegabytes, [&] { return readSwfHeader(file).header.has_value(); }).succeeded);
    EXPECT_TRUE(runWithinMemory(kFewMegabytes, [&] {
        const auto movie = platform::playOnceMovie(file, 1 << 20);
        return movie && readSwfHeader(*movie).header.has_value();
    }).succeeded);
}

TEST(SwfHeader, ReadsTheFileItsPathNames)
{
    // A missing path yields an error containing "cannot read".
    EXPECT_TRUE(platform::readSwfHeaderFile(QStringLiteral("/nonexistent/movie.swf")).error.contains(
        QLatin1String("cannot read")));
}

} // namespace
