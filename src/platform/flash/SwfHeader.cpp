/*
 * Reads the header of a Shockwave Flash file from its first bytes. The three-byte signature picks
 * the compression, and the version and stated length come from the plain eight-byte prefix. Only
 * the first kMaxHeaderBody bytes of the body are decompressed, and BitReader then pulls the stage
 * RECT, frame rate and frame count out of them. On failure the result's header is empty and its
 * error says why: the bytes ran out, the signature is unknown, the decoder failed, or the stated
 * length is shorter than the header.
 */
#include "platform/flash/SwfHeader.h"

#include <QFile>
#include <QtEndian>

#include "platform/flash/SwfInflate.h"

namespace platform {

namespace {

// A RECT holds at most 5 + 4 * 31 bits (17 bytes), then come frame rate and count.
constexpr qsizetype kMaxHeaderBody = 17 + 4;

// Reads bit fields most significant bit first; position_ counts bits, not bytes. unsignedBits does
// no bounds check, so callers ask has() for the whole run first.
class BitReader {
public:
    explicit BitReader(QByteArrayView bytes) : bytes_(bytes) {}

    bool has(int bits) const { return position_ + bits <= bytes_.size() * 8; }

    quint32 unsignedBits(int count)
    {
        quint32 value = 0;
        for (int i = 0; i < count; ++i, ++position_) {
            const auto byte = static_cast<quint8>(bytes_[position_ / 8]);
            // Example: byte 0x50 is 01010000, so the first five bits give 01010, which is 10.
            value = (value << 1) | ((byte >> (7 - position_ % 8)) & 1u);
        }
        return value;
    }

    qint32 signedBits(int count)
    {
        const quint32 value = unsignedBits(count);
        // Example: count 3 and value 0b110 (6) has its top bit set, so the high bits are filled
        // with ones and the result is -2.
        if (count == 0 || !(value & (1u << (count - 1))))
            return static_cast<qint32>(value);
        return static_cast<qint32>(value | ~((1u << count) - 1u)); // sign extension
    }

    // Rounds a partly used byte up. For example, 5 + 4 * 10 = 45 bits take 6 bytes.
    int bytesUsed() const { return static_cast<int>((position_ + 7) / 8); }

private:
    QByteArrayView bytes_;
    qsizetype position_ = 0;
};

SwfHeaderRead failure(const QString& why)
{
    return SwfHeaderRead{std::nullopt, why};
}

std::optional<SwfCompression> compressionOf(QByteArrayView signature)
{
    if (signature == QByteArrayView("FWS"))
        return SwfCompression::None;
    if (signature == QByteArrayView("CWS"))
        return SwfCompression::Zlib;
    if (signature == QByteArrayView("ZWS"))
        return SwfCompression::Lzma;
    return std::nullopt;
}

// The bytes after the plain prefix, decompressed as far as the header can reach.
SwfInflated headerBody(SwfCompression compression, QByteArrayView rest)
{
    switch (compression) {
    case SwfCompression::Zlib:
        return inflateZlibBody(rest, kMaxHeaderBody);
    case SwfCompression::Lzma:
        return inflateLzmaBody(rest, kMaxHeaderBody);
    case SwfCompression::None:
        break;
    }
    SwfInflated plain;
    // A plain body is only trimmed, so every compression hands at most 21 bytes to readBodyFields.
    plain.bytes = rest.first(std::min(rest.size(), kMaxHeaderBody)).toByteArray();
    return plain;
}

// RECT, frame rate and frame count from the start of the (decompressed) body.
SwfHeaderRead readBodyFields(SwfHeader header, const SwfInflated& body)
{
    // A decoder's own error is preferred, so damaged data is not reported as merely short.
    const QString cutOff = body.error.isEmpty() ? QStringLiteral("the header is cut off") : body.error;
    BitReader bits(body.bytes);
    if (!bits.has(5))
        return failure(cutOff);
    const int fieldBits = static_cast<int>(bits.unsignedBits(5));
    // For example, fieldBits 15 needs 5 + 60 = 65 bits, which is 9 bytes.
    if (!bits.has(4 * fieldBits))
        return failure(cutOff);
    header.xMin = bits.signedBits(fieldBits);
    header.xMax = bits.signedBits(fieldBits);
    header.yMin = bits.signedBits(fieldBits);
    header.yMax = bits.signedBits(fieldBits);
    const int rectBytes = bits.bytesUsed();
    // The RECT's bytes plus two 16-bit fields: frame rate, then frame count.
    if (body.bytes.size() < rectBytes + 4)
        return failure(cutOff);
    const auto* after = reinterpret_cast<const uchar*>(body.bytes.constData() + rectBytes);
    header.frameRate = qFromLittleEndian<quint16>(after);
    header.frameCount = qFromLittleEndian<quint16>(after + 2);
    // Counted in the uncompressed file. For example, a 9-byte RECT gives 8 + 9 + 4 = 21.
    header.headerLength = kSwfPrefixLength + rectBytes + 4;
    if (header.declaredLength < static_cast<quint32>(header.headerLength))
        return failure(QStringLiteral("the stated length %1 is shorter than the header").arg(header.declaredLength));
    return SwfHeaderRead{header, {}};
}

} // namespace

SwfHeaderRead readSwfHeader(QByteArrayView fileStart)
{
    if (fileStart.size() < 3)
        return failure(QStringLiteral("the header is cut off"));
    // The signature is checked before the length of the prefix, so a short file with a wrong
    // signature is reported as not a Flash file.
    const auto compression = compressionOf(fileStart.first(3));
    if (!compression)
        return failure(QStringLiteral("not a Shockwave Flash file"));
    if (fileStart.size() < kSwfPrefixLength)
        return failure(QStringLiteral("the header is cut off"));
    SwfHeader header;
    header.compression = *compression;
    header.version = static_cast<quint8>(fileStart[3]);
    header.declaredLength = qFromLittleEndian<quint32>(fileStart.data() + 4);
    return readBodyFields(header, headerBody(*compression, fileStart.sliced(kSwfPrefixLength)));
}

SwfHeaderRead readSwfHeaderFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("cannot read %1").arg(path));
    // Reads at most kSwfHeaderReadLimit bytes, whatever the file's size.
    return readSwfHeader(file.read(kSwfHeaderReadLimit));
}

} // namespace platform
