/*
 * Rewrites a movie so that it plays once. readSwfHeader gives the header, movieBody decompresses
 * the body up to its stated length, and lastFrameStart walks the main timeline's tags to find
 * where its last frame begins. playOnceMovie then writes a plain FWS file with the stop DoAction
 * tag spliced in at that point and the length field recomputed. Each failure returns nothing,
 * never the movie unchanged.
 */
#include "platform/flash/SwfPlayOnce.h"

#include <QtEndian>

#include "platform/flash/SwfHeader.h"
#include "platform/flash/SwfInflate.h"

namespace platform {

namespace {

constexpr quint16 kTagEnd = 0;
constexpr quint16 kTagShowFrame = 1;
constexpr quint16 kTagFileAttributes = 69;
// Bit of the first FileAttributes byte that marks ActionScript 3.
constexpr quint8 kActionScript3Flag = 0x08;
// DoAction (tag 12, 2 bytes of actions): ActionStop, then the end of the action list.
constexpr char kStopAction[] = {char(0x02), char(0x03), char(0x07), char(0x00)};

// The whole movie after its eight plain bytes, uncompressed.
std::optional<QByteArray> movieBody(const SwfHeader& header, QByteArrayView file, qsizetype maxLength)
{
    // The body's stated length excludes the eight plain bytes.
    const qsizetype stated = qsizetype(header.declaredLength) - kSwfPrefixLength;
    // Checked before any decompression, so maxLength also bounds the decoders' output buffer.
    if (header.declaredLength > quint64(maxLength))
        return std::nullopt;
    const QByteArrayView rest = file.sliced(kSwfPrefixLength);
    switch (header.compression) {
    case SwfCompression::None:
        return rest.first(std::min(rest.size(), stated)).toByteArray();
    case SwfCompression::Zlib:
        // Decoder errors and truncation are not checked here; lastFrameStart stops at the last
        // whole tag instead.
        return inflateZlibBody(rest, stated).bytes;
    case SwfCompression::Lzma:
        return inflateLzmaBody(rest, stated).bytes;
    }
    return std::nullopt;
}

// Where the last frame of the main timeline begins, in `body`; nothing for a movie
// without frames or with ActionScript 3.
std::optional<qsizetype> lastFrameStart(const QByteArray& body, qsizetype tagsStart)
{
    qsizetype position = tagsStart;
    qsizetype frameStart = tagsStart;
    std::optional<qsizetype> lastStart;
    while (position + 2 <= body.size()) {
        // A tag starts with 10 bits of code and 6 bits of length. For example, 0x0040 gives code 1
        // (ShowFrame) and length 0.
        const quint16 codeAndLength = qFromLittleEndian<quint16>(body.constData() + position);
        const quint16 code = codeAndLength >> 6;
        qsizetype length = codeAndLength & 0x3f;
        qsizetype dataStart = position + 2;
        // A length of 0x3f means the real length follows as 32 bits.
        if (length == 0x3f) {
            if (dataStart + 4 > body.size())
                break;
            length = qFromLittleEndian<quint32>(body.constData() + dataStart);
            dataStart += 4;
        }
        // Written as a subtraction, so that a huge stated length cannot overflow the sum.
        if (length > body.size() - dataStart)
            break; // the movie is cut off inside this tag
        if (code == kTagEnd)
            break;
        if (code == kTagFileAttributes && length >= 1 && (quint8(body[dataStart]) & kActionScript3Flag))
            return std::nullopt;
        position = dataStart + length;
        // lastStart takes the start of the frame this ShowFrame ends. For example, with the tags
        // A, ShowFrame, B, ShowFrame, it ends on B's offset. Tags after the last ShowFrame are not
        // a frame.
        if (code == kTagShowFrame) {
            lastStart = frameStart;
            frameStart = position;
        }
    }
    return lastStart;
}

} // namespace

std::optional<QByteArray> playOnceMovie(QByteArrayView file, qsizetype maxLength)
{
    const SwfHeaderRead read = readSwfHeader(file);
    if (!read.header)
        return std::nullopt;
    const auto body = movieBody(*read.header, file, maxLength);
    if (!body)
        return std::nullopt;
    // headerLength counts the eight prefix bytes, but body starts after them.
    const auto insertAt = lastFrameStart(*body, read.header->headerLength - kSwfPrefixLength);
    if (!insertAt)
        return std::nullopt;
    QByteArray movie = QByteArrayLiteral("FWS");
    movie.append(char(read.header->version));
    // The eight prefix bytes, the body and the four stop bytes.
    const qsizetype length = kSwfPrefixLength + body->size() + qsizetype(sizeof kStopAction);
    if (length > maxLength)
        return std::nullopt;
    // Placeholder bytes, overwritten by the length on the next line.
    movie.append(4, '\0');
    qToLittleEndian<quint32>(quint32(length), movie.data() + 4);
    movie.append(body->first(*insertAt));
    movie.append(kStopAction, sizeof kStopAction);
    movie.append(body->sliced(*insertAt));
    return movie;
}

} // namespace platform
