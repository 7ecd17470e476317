/*
 * Checks media::mpegAudioDurationMs on byte arrays made of generated MPEG audio frames. It covers
 * frame sums for several versions and layers, rounded to whole milliseconds, with tags, junk, a
 * cut frame or a Xing count around them, and an empty result for data that is not MPEG audio or
 * for a missing file.
 */
#include <gtest/gtest.h>

#include "platform/media/MpegAudioDuration.h"
#include "platform/media/TestMedia.h"

using testmedia::mpegFrames;

namespace {

QByteArray id3v2Tag()
{
    // Ten-byte header with a syncsafe size of 200, then a body that happens
    // to hold frame sync patterns.
    QByteArray tag("ID3\x03\x00\x00\x00\x00\x01\x48", 10);
    // 50 four-byte headers fill exactly the 200 bytes the size states: the syncsafe bytes 0x01
    // 0x48 give 1 × 128 + 72.
    QByteArray body = testmedia::mp3Header.repeated(50);
    tag.append(body);
    return tag;
}

QByteArray id3v1Tag()
{
    QByteArray tag("TAG");
    // 128 bytes in all, with the tail filled with 0xFF.
    tag.append(125, '\xFF');
    return tag;
}

} // namespace

TEST(MpegAudioDuration, AddsUpTheFrames)
{
    const QByteArray mp3 = testmedia::silentMp3(20);
    // Ten frames of 418 bytes, one more than mp3's: with mp3's 20 frames, 30 × 1152 / 44100 =
    // 783.7 ms, which must round to 784.
    const QByteArray padded = mpegFrames(QByteArray("\xFF\xFB\x92\xC0", 4), 418, 10);
    const struct {
        const char* name;
        QByteArray bytes;
        qint64 ms;
    } cases[] = {
        {"MPEG-1 layer III", mp3, 522},                                                  // 20 * 1152 / 44100
        {"MPEG-2 layer III", mpegFrames(QByteArray("\xFF\xF3\x80\xC0", 4), 208, 50), 1306}, // 50 * 576 / 22050
        {"MPEG-1 layer II", mpegFrames(QByteArray("\xFF\xFD\xA4\xC0", 4), 576, 30), 720},   // 30 * 1152 / 48000
        {"MPEG-1 layer I", mpegFrames(QByteArray("\xFF\xFF\x10\xC0", 4), 32, 100), 871},    // 100 * 384 / 44100
        {"padded frames", mp3 + padded, 784},
        {"tags around", id3v2Tag() + mp3 + id3v1Tag(), 522},
        {"junk between frames", mp3 + QByteArray(300, '\x11') + mp3, 1045},
        {"truncated last frame", mp3 + testmedia::mp3Header + QByteArray(100, '\0'), 522},
        {"Xing frame count", testmedia::xingFrame(40) + mp3, 1045},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The Xing case expects 40 frames (1045 ms) where 21 are present, so the stated count
        // wins; a cut last frame adds nothing.
        const auto ms = media::mpegAudioDurationMs(c.bytes);
        ASSERT_TRUE(ms.has_value());
        EXPECT_EQ(*ms, c.ms);
    }
}

TEST(MpegAudioDuration, OtherDataHasNone)
{
    const QByteArray noise = testmedia::noiseBytes(20000);
    // Two chance frames in a large file are no MPEG audio.
    QByteArray sparse(100000, '\x22');
    // Two 417-byte frames go over the filler at offset 5000 without changing its length.
    sparse.replace(5000, 2 * 417, testmedia::silentMp3(2));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"wave", testmedia::pcmWav(300)},
        {"noise", noise},
        {"sparse", sparse},
        {"free bitrate", mpegFrames(QByteArray("\xFF\xFB\x00\xC0", 4), 417, 10)},
        {"tag only", id3v2Tag()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(media::mpegAudioDurationMs(c.bytes).has_value());
    }
}

TEST(MpegAudioDuration, MissingFileHasNone)
{
    EXPECT_FALSE(media::mpegAudioFileDurationMs("/nonexistent/a.mp3").has_value());
}
