/*
 * Tests playOnceMovie, which turns a movie in any compression into an uncompressed one that stops
 * at the start of its last frame. tagsOf parses the result's tags so tests can compare them with
 * the original's. The rewrite adds one DoAction holding a stop, placed before the last frame's own
 * actions. It declines ActionScript 3, frameless, non-SWF and over-limit input. A cut movie stops
 * on its last whole frame.
 */
#include <gtest/gtest.h>

#include "platform/flash/SwfHeader.h"
#include "platform/flash/SwfPlayOnce.h"

#include <QtEndian>

#include <utility>
#include <vector>

#include "TestSwf.h"

namespace {

// Tag codes as they appear in the top 10 bits of each tag header.
constexpr int kShowFrame = 1;
constexpr int kDoAction = 12;
constexpr int kPlaceObject2 = 26;
// The body of the inserted stop DoAction, compared byte for byte.
const QByteArray kStop("\x07\x00", 2);

using Tags = std::vector<std::pair<int, QByteArray>>;

// The tags of a plain movie, in order, up to the end or a cut.
Tags tagsOf(const QByteArray& fws)
{
    Tags tags;
    // Precondition: fws must be a plain movie whose header reads, since the result is dereferenced
    // unchecked.
    qsizetype at = platform::readSwfHeader(fws).header->headerLength;
    // Each tag header is a little-endian 16-bit word with the code in the top 10 bits and the
    // length in the low 6. A length of 0x3f means a 32-bit length follows. For example, 0x0040 is
    // code 1 with length 0, a ShowFrame.
    while (at + 2 <= fws.size()) {
        const quint16 word = qFromLittleEndian<quint16>(fws.constData() + at);
        qsizetype length = word & 0x3f;
        at += 2;
        if (length == 0x3f) {
            length = qFromLittleEndian<quint32>(fws.constData() + at);
            at += 4;
        }
        // A tag that runs past the file ends the list, so a cut file yields only its whole tags.
        if (at + length > fws.size())
            break;
        tags.emplace_back(word >> 6, fws.mid(at, length));
        at += length;
    }
    return tags;
}

std::vector<int> codesOf(const Tags& tags)
{
    std::vector<int> codes;
    for (const auto& tag : tags)
        codes.push_back(tag.first);
    return codes;
}

testswf::Movie colours(int frames)
{
    testswf::Movie movie;
    // Colours cycle every four frames, so a fifth frame would be red again.
    const QColor palette[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int i = 0; i < frames; ++i)
        movie.frames.push_back(palette[i % 4]);
    return movie;
}

struct Compression {
    const char* name;
    QByteArray (*pack)(const QByteArray&);
};

QByteArray asIs(const QByteArray& fws)
{
    // Lets the plain case fill the same pack slot as the compressors.
    return fws;
}

class PlayOnceFromEachCompression : public ::testing::TestWithParam<Compression> {};

TEST_P(PlayOnceFromEachCompression, StopsAtTheStartOfTheLastFrame)
{
    const QByteArray plain = testswf::plain(colours(3));
    const auto once = platform::playOnceMovie(GetParam().pack(plain), 1 << 20);
    ASSERT_TRUE(once);
    const auto header = platform::readSwfHeader(*once).header;
    ASSERT_TRUE(header);
    EXPECT_EQ(header->compression, platform::SwfCompression::None);
    // The rewritten header's declared length must equal the output's size.
    EXPECT_EQ(header->declaredLength, quint32(once->size()));
    EXPECT_EQ(header->frameCount, 3);

    Tags expected = tagsOf(plain);
    // Background, three shapes, then frame 1 (place, show), frame 2, frame 3, end.
    ASSERT_EQ(codesOf(expected), (std::vector<int>{9, 2, 2, 2, kPlaceObject2, kShowFrame, kPlaceObject2, kShowFrame,
                                                   kPlaceObject2, kShowFrame, 0}));
    // Index 8 follows frame 2's ShowFrame, which is the start of frame 3. The stop goes there, and
    // every other tag stays as it was.
    expected.insert(expected.begin() + 8, {kDoAction, kStop});
    EXPECT_EQ(tagsOf(*once), expected);
}

INSTANTIATE_TEST_SUITE_P(Swf, PlayOnceFromEachCompression,
                         ::testing::Values(Compression{"plain", asIs}, Compression{"zlib", testswf::zlibCompressed},
                                           Compression{"lzma", testswf::lzmaCompressed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SwfPlayOnce, AOneFrameMovieStopsBeforeItsDefinitions)
{
    // With one frame, the last frame starts right after the header, so the stop comes ahead of the
    // background and shape definitions.
    const auto once = platform::playOnceMovie(testswf::plain(colours(1)), 1 << 20);
    ASSERT_TRUE(once);
    const Tags tags = tagsOf(*once);
    ASSERT_FALSE(tags.empty());
    EXPECT_EQ(tags.front(), std::make_pair(kDoAction, kStop));
}

TEST(SwfPlayOnce, TheMoviesOwnActionsOfTheLastFrameRunAfterTheStop)
{
    testswf::Movie movie = colours(2);
    movie.stopOnFrame = 2;
    const auto once = platform::playOnceMovie(testswf::plain(movie), 1 << 20);
    ASSERT_TRUE(once);
    const Tags tags = tagsOf(*once);
    // ..., show frame 1, our stop, place, the movie's own stop, show frame 2, end.
    const std::vector<int> codes = codesOf(tags);
    ASSERT_EQ(codes, (std::vector<int>{9, 2, 2, kPlaceObject2, kShowFrame, kDoAction, kPlaceObject2, kDoAction,
                                       kShowFrame, 0}));
}

TEST(SwfPlayOnce, LeavesAloneWhatItCannotRewrite)
{
    testswf::Movie actionScript3 = colours(2);
    actionScript3.actionScript3 = true;
    EXPECT_FALSE(platform::playOnceMovie(testswf::plain(actionScript3), 1 << 20)) << "ActionScript 3";
    EXPECT_FALSE(platform::playOnceMovie(testswf::plain(colours(0)), 1 << 20)) << "no frame";
    EXPECT_FALSE(platform::playOnceMovie(QByteArray("GWS\x0a\0\0\0\0", 8), 1 << 20)) << "not a movie";
    const QByteArray big = testswf::plain(colours(3));
    // A limit one byte below the uncompressed size makes it decline.
    EXPECT_FALSE(platform::playOnceMovie(testswf::zlibCompressed(big), big.size() - 1)) << "over the limit";
}

TEST(SwfPlayOnce, ACutMovieStopsOnTheLastWholeFrame)
{
    const QByteArray plain = testswf::plain(colours(3));
    const Tags whole = tagsOf(plain);
    // Cut three bytes into the third frame's PlaceObject2 (tags 0..7 stay whole).
    qsizetype cut = platform::readSwfHeader(plain).header->headerLength;
    // Sums the first eight tags: a 2-byte header, 4 more bytes for bodies of 0x3f or longer, then
    // the body. cut + 3 therefore lands three bytes into tag 8.
    for (int i = 0; i < 8; ++i)
        cut += 2 + (whole[i].second.size() >= 0x3f ? 4 : 0) + whole[i].second.size();
    const auto once = platform::playOnceMovie(plain.left(cut + 3), 1 << 20);
    ASSERT_TRUE(once);
    const std::vector<int> codes = codesOf(tagsOf(*once));
    // The partial third frame is dropped, so the stop comes before frame 2, now the last. The list
    // ends without an End tag.
    ASSERT_EQ(codes, (std::vector<int>{9, 2, 2, 2, kPlaceObject2, kShowFrame, kDoAction, kPlaceObject2, kShowFrame}));
}

} // namespace
