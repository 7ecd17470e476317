#include "platform/media/MpegAudioDuration.h"

#include <QFile>

namespace media {

namespace {

// Files beyond this size are not scanned (no music file comes near it).
constexpr qint64 kMaxScannedBytes = qint64(1) << 30;
// MPEG audio starts with a frame soon after its tag; other files are given up
// after this many bytes without one.
constexpr qsizetype kFirstFrameWithin = 64 * 1024;

struct FrameHeader {
    int bytes = 0;           // whole frame, header included
    int samples = 0;         // per channel
    int sampleRate = 0;
    int sideInfoBytes = 0;   // layer III only: where a Xing/Info header starts
};

enum class Version { Mpeg1, Mpeg2, Mpeg25 };

int bitrateKbps(Version version, int layer, int index)
{
    static constexpr int mpeg1[3][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // layer III
    };
    static constexpr int mpeg2[2][15] = {
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256}, // layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},      // layers II, III
    };
    if (version == Version::Mpeg1)
        return mpeg1[layer - 1][index];
    return mpeg2[layer == 1 ? 0 : 1][index];
}

int sampleRate(Version version, int index)
{
    static constexpr int mpeg1[3] = {44100, 48000, 32000};
    const int rate = mpeg1[index];
    switch (version) {
    case Version::Mpeg1:
        return rate;
    case Version::Mpeg2:
        return rate / 2;
    case Version::Mpeg25:
        return rate / 4;
    }
    return rate;
}

std::optional<FrameHeader> parseHeader(QByteArrayView bytes, qsizetype at)
{
    if (at + 4 > bytes.size())
        return std::nullopt;
    const auto b = [&](int i) { return quint8(bytes[at + i]); };
    if (b(0) != 0xFF || (b(1) & 0xE0) != 0xE0)
        return std::nullopt;
    const int versionBits = (b(1) >> 3) & 3;
    const int layerBits = (b(1) >> 1) & 3;
    const int bitrateIndex = b(2) >> 4;
    const int rateIndex = (b(2) >> 2) & 3;
    // Reserved values, and the "free" bitrate whose frame size cannot be told
    // from the header.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;

    const Version version = versionBits == 3 ? Version::Mpeg1 : versionBits == 2 ? Version::Mpeg2 : Version::Mpeg25;
    const int layer = 4 - layerBits;
    const int padding = (b(2) >> 1) & 1;
    const bool mono = (b(3) >> 6) == 3;

    FrameHeader header;
    header.sampleRate = sampleRate(version, rateIndex);
    const int bitrate = bitrateKbps(version, layer, bitrateIndex) * 1000;
    if (layer == 1) {
        header.samples = 384;
        header.bytes = (12 * bitrate / header.sampleRate + padding) * 4;
    } else {
        header.samples = (layer == 3 && version != Version::Mpeg1) ? 576 : 1152;
        header.bytes = header.samples / 8 * bitrate / header.sampleRate + padding;
    }
    if (layer == 3)
        header.sideInfoBytes = version == Version::Mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return header;
}

qsizetype skipId3v2(QByteArrayView bytes)
{
    if (bytes.size() < 10 || !bytes.startsWith(QByteArrayView("ID3")))
        return 0;
    qsizetype size = 0;
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (quint8(bytes[i]) & 0x7F);
    const bool hasFooter = quint8(bytes[5]) & 0x10;
    return std::min<qsizetype>(bytes.size(), 10 + size + (hasFooter ? 10 : 0));
}

// The end of the audio: an ID3v1 tag, when there is one, fills the last 128 bytes.
qsizetype audioEnd(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    if (size >= 128 && bytes.sliced(size - 128).startsWith(QByteArrayView("TAG")))
        return size - 128;
    return size;
}

quint32 readBE32(QByteArrayView bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

// The frame count of a Xing/Info header inside the frame at `at`, if any.
std::optional<quint32> xingFrameCount(QByteArrayView bytes, qsizetype at, const FrameHeader& frame)
{
    if (frame.sideInfoBytes == 0)
        return std::nullopt;
    const qsizetype tag = at + 4 + frame.sideInfoBytes;
    if (tag + 12 > at + frame.bytes || tag + 12 > bytes.size())
        return std::nullopt;
    const QByteArrayView id = bytes.sliced(tag, 4);
    if (id != QByteArrayView("Xing") && id != QByteArrayView("Info"))
        return std::nullopt;
    if ((readBE32(bytes, tag + 4) & 1) == 0) // no frame count stored
        return std::nullopt;
    return readBE32(bytes, tag + 8);
}

} // namespace

std::optional<qint64> mpegAudioDurationMs(QByteArrayView bytes)
{
    const qsizetype end = audioEnd(bytes);
    const qsizetype start = skipId3v2(bytes);
    qsizetype at = start;
    double seconds = 0;
    qsizetype frameBytes = 0;
    bool firstFrame = true;
    bool inStep = false; // the last frame ended where this one starts
    while (at < end) {
        const auto frame = parseHeader(bytes, at);
        const bool fits = frame && at + frame->bytes <= end;
        // After other data a frame counts only when another frame, or the end
        // of the audio, follows it: a stray sync pattern rarely passes that.
        const bool accepted = fits
                              && (inStep || at + frame->bytes == end || parseHeader(bytes, at + frame->bytes));
        if (!accepted) {
            inStep = false;
            if (firstFrame && at - start >= kFirstFrameWithin)
                return std::nullopt;
            ++at;
            continue;
        }
        inStep = true;
        if (firstFrame) {
            firstFrame = false;
            if (const auto count = xingFrameCount(bytes, at, *frame)) {
                if (*count > 0)
                    return qRound64(1000.0 * *count * frame->samples / frame->sampleRate);
                at += frame->bytes; // the header frame itself holds no audio
                continue;
            }
        }
        seconds += double(frame->samples) / frame->sampleRate;
        frameBytes += frame->bytes;
        at += frame->bytes;
    }
    // In MPEG audio the frames fill the file; a few chance matches in other
    // data do not make it one.
    if (frameBytes == 0 || frameBytes < (end - start) / 2)
        return std::nullopt;
    return qRound64(seconds * 1000);
}

std::optional<qint64> mpegAudioFileDurationMs(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxScannedBytes)
        return std::nullopt;
    if (const uchar* mapped = file.map(0, file.size()))
        return mpegAudioDurationMs(QByteArrayView(mapped, file.size()));
    return mpegAudioDurationMs(file.readAll());
}

} // namespace media
