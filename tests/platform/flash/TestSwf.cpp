/*
 * Builds uncompressed SWF movies byte by byte and wraps them in zlib or LZMA containers for the
 * tests. plain lays out the header fields, optional file-attributes, background and padding tags,
 * one shape definition per frame colour, then per frame a place tag, any actions and a frame end.
 * Helpers such as tag, rect and BitWriter encode each piece. zlibCompressed and lzmaCompressed
 * take plain's output, keep its version and length bytes, and compress only what follows them.
 * writeFile stores any of the results.
 */
#include "TestSwf.h"

#include <QFile>
#include <QtEndian>

#include <lzma.h>
#include <zlib.h>

#include <stdexcept>

namespace testswf {

namespace {

// Twips per pixel: plain multiplies stage sizes by it, so 200 by 150 pixels becomes 4000 by 3000.
constexpr int kTwips = 20;

// Collects bits most significant first and packs them into bytes, for fields that ignore byte
// boundaries, such as rectangles and shape records.
class BitWriter {
public:
    void bits(quint32 value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            bits_.push_back((value >> i) & 1u);
    }
    // Keeps the low count bits of the two's complement, so -4000 in 17 bits is written as 0x1F060.
    void signedBits(qint32 value, int count) { bits(static_cast<quint32>(value) & ((1u << count) - 1u), count); }

    QByteArray bytes() const
    {
        // Rounds up to whole bytes and leaves the trailing bits zero: a 73-bit rectangle takes 10
        // bytes.
        QByteArray out((bits_.size() + 7) / 8, '\0');
        for (size_t i = 0; i < bits_.size(); ++i)
            if (bits_[i])
                out[qsizetype(i / 8)] = char(quint8(out[qsizetype(i / 8)]) | (0x80 >> (i % 8)));
        return out;
    }

private:
    std::vector<bool> bits_;
};

QByteArray le16(quint16 value)
{
    QByteArray out(2, '\0');
    qToLittleEndian(value, out.data());
    return out;
}

QByteArray le32(quint32 value)
{
    QByteArray out(4, '\0');
    qToLittleEndian(value, out.data());
    return out;
}

QByteArray rect(qint32 xMin, qint32 xMax, qint32 yMin, qint32 yMax)
{
    BitWriter writer;
    // Five-bit width field: each of the four coordinates then takes 17 signed bits, enough for
    // ±65535 twips, which is stages up to 3276 pixels.
    writer.bits(17, 5);
    for (qint32 value : {xMin, xMax, yMin, yMax})
        writer.signedBits(value, 17);
    return writer.bytes();
}

QByteArray tag(quint16 code, const QByteArray& data)
{
    // The short form holds lengths up to 62 in the low six bits of the code word, and 63 there
    // flags a following 32-bit length. Example: tag(1, {}) gives 1 << 6 = 64, the bytes 0x40 0x00.
    if (data.size() < 0x3f)
        return le16(quint16((code << 6) | data.size())) + data;
    return le16(quint16((code << 6) | 0x3f)) + le32(quint32(data.size())) + data;
}

QByteArray rgb(const QColor& color)
{
    QByteArray out;
    out += char(color.red());
    out += char(color.green());
    out += char(color.blue());
    return out;
}

// DefineShape: a rectangle over the whole stage filled with `color`.
QByteArray stageRectangle(quint16 id, int width, int height, const QColor& color)
{
    QByteArray data = le16(id) + rect(0, width, 0, height);
    data += char(1) + QByteArray(1, '\0') + rgb(color) + QByteArray(1, '\0'); // one solid fill, no lines
    BitWriter shape;
    // One bit is enough to index the only fill style, which is why the fill index written after
    // the move is a single bit; lines get zero bits because there are none.
    shape.bits(1, 4); // fill index bits
    shape.bits(0, 4); // line index bits
    shape.bits(0b000101, 6); // style change: fill style 1 and a move
    shape.bits(17, 5);
    shape.signedBits(0, 17);
    shape.signedBits(0, 17);
    shape.bits(1, 1); // fill style 1
    // The edges walk from the origin to (width,0), (width,height), (0,height) and back, which
    // closes the outline.
    const int edges[4][2] = {{width, 0}, {0, height}, {-width, 0}, {0, -height}};
    for (const auto& edge : edges) {
        shape.bits(0b11, 2); // straight edge
        // The four-bit field holds the delta width minus two, so 15 means 17 bits, the same as the
        // rectangle.
        shape.bits(15, 4);   // 17-bit deltas
        shape.bits(0, 1);    // horizontal or vertical
        // A zero x delta marks a vertical edge, and its y delta is written instead.
        shape.bits(edge[0] == 0 ? 1 : 0, 1);
        shape.signedBits(edge[0] == 0 ? edge[1] : edge[0], 17);
    }
    shape.bits(0, 6); // end of shape
    // The id is the 1-based frame number, and frameTags places that same id in its frame.
    return tag(2, data + shape.bytes());
}

QByteArray pushString(const QString& text)
{
    // A zero byte goes before the Latin-1 text and another after it, and the length counts both:
    // "$version" gives 10.
    const QByteArray value = '\0' + text.toLatin1() + '\0';
    return QByteArray(1, char(0x96)) + le16(quint16(value.size())) + value;
}

QByteArray getUrl(const QString& url, const QString& target)
{
    const QByteArray data = url.toLatin1() + '\0' + target.toLatin1() + '\0';
    return QByteArray(1, char(0x83)) + le16(quint16(data.size())) + data;
}

QByteArray pushInteger(qint32 value)
{
    // Always nine bytes: a 4-byte header whose length 5 covers a type byte and the 32-bit
    // little-endian value.
    return QByteArray("\x96\x05\x00\x07", 4) + le32(quint32(value));
}

QByteArray goToFrameAndStop(quint16 index)
{
    // Six bytes: a 3-byte header, the 16-bit frame index and the same byte that frameTags appends
    // for stopOnFrame. The index counts from zero, so index 1 is frame 2 in the comment on
    // versionCheck.
    return QByteArray("\x81\x02\x00", 3) + le16(index) + char(0x07);
}

// if (substring($version, 5, 3) == "NN,") gotoAndStop(2); else gotoAndStop(3);
QByteArray versionCheck(int major)
{
    // Takes three characters of $version from position 5 and compares them with the major number
    // plus a comma: for 32 and "LNX 32,0,0,0", both are "32,".
    QByteArray actions = pushString(QStringLiteral("$version")) + char(0x1c) + pushInteger(5) + pushInteger(3) +
                         char(0x15) + pushString(QStringLiteral("%1,").arg(major)) + char(0x13) + char(0x12);
    // matches is 11 bytes: goToFrameAndStop(1), 6 bytes, plus a 5-byte jump of 6 that skips the
    // trailing goToFrameAndStop(2), which is also 6 bytes.
    const QByteArray matches = goToFrameAndStop(1) + QByteArray("\x99\x02\x00", 3) + le16(6);
    // The branch carries the size of matches, so one outcome skips it and falls through to
    // goToFrameAndStop(2), while the other runs it and jumps past.
    actions += QByteArray("\x9d\x02\x00", 3) + le16(quint16(matches.size())) + matches;
    return actions + goToFrameAndStop(2);
}

QByteArray firstFrameActions(const Movie& movie)
{
    QByteArray actions;
    // Actions run in the order they are appended; a versionCheck of zero or less adds none.
    if (movie.versionCheck > 0)
        actions += versionCheck(movie.versionCheck);
    if (!movie.openUrlOnFirstFrame.isEmpty())
        actions += getUrl(movie.openUrlOnFirstFrame, QStringLiteral("_self"));
    if (!movie.loadMovieOnFirstFrame.isEmpty())
        actions += getUrl(movie.loadMovieOnFirstFrame, QStringLiteral("_level1"));
    if (movie.endlessScript) // ActionJump back onto itself
        actions += QByteArray("\x99\x02\x00\xfb\xff", 5);
    return actions;
}

QByteArray frameTags(const Movie& movie, int frame)
{
    const quint16 id = quint16(frame);
    QByteArray tags;
    QByteArray place(1, char(frame == 1 ? 0x02 : 0x03)); // place, or replace, the character at depth 1
    // The flag byte, depth 1 and the character id: each frame's rectangle takes the place of the
    // previous one at the same depth.
    tags += tag(26, place + le16(1) + le16(id));
    QByteArray actions = frame == 1 ? firstFrameActions(movie) : QByteArray();
    // Any frame can get the stop byte, and on frame 1 it follows the other actions; a stopOnFrame
    // of 0 never matches, because frames start at 1.
    if (frame == movie.stopOnFrame)
        actions += char(0x07);
    // The action list ends in a zero byte, and a frame without actions gets no tag 12.
    if (!actions.isEmpty())
        tags += tag(12, actions + '\0');
    return tags + tag(1, {});
}

QByteArray deflate(const QByteArray& bytes)
{
    // compressBound gives the worst-case size, so the output buffer is always large enough; level
    // 9 is zlib's highest.
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(size), '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
                  uLong(bytes.size()), 9) != Z_OK)
        throw std::runtime_error("zlib failed");
    out.resize(qsizetype(size));
    return out;
}

} // namespace

QByteArray headerFields(int xMin, int xMax, int yMin, int yMax, quint16 frameRate, quint16 frameCount)
{
    return rect(xMin, xMax, yMin, yMax) + le16(frameRate) + le16(frameCount);
}

QByteArray plain(const Movie& movie)
{
    const int width = movie.widthPixels * kTwips;
    const int height = movie.heightPixels * kTwips;
    // The frame rate is 8.8 fixed point: 8 frames a second becomes 2048. An empty frames list
    // gives a movie with zero frames.
    QByteArray body = headerFields(0, width, 0, height, quint16(movie.framesPerSecond * 256),
                                   quint16(movie.frames.size()));
    if (movie.actionScript3)
        body += tag(69, le32(0x08));
    body += tag(9, rgb(movie.background));
    if (!movie.paddingBytes.isEmpty())
        body += tag(1000, movie.paddingBytes);
    // Every shape is defined before the first frame places one.
    for (size_t i = 0; i < movie.frames.size(); ++i)
        body += stageRectangle(quint16(i + 1), width, height, movie.frames[i]);
    for (int frame = 1; frame <= int(movie.frames.size()); ++frame)
        body += frameTags(movie, frame);
    body += tag(0, {});
    // The length counts the whole file, including these eight header bytes.
    return QByteArray("FWS") + char(movie.version) + le32(quint32(8 + body.size())) + body;
}

QByteArray zlibCompressed(const QByteArray& fws)
{
    // Bytes 3 to 7, the version and the uncompressed length, stay as plain wrote them; only the
    // body after byte 8 is deflated.
    return QByteArray("CWS") + fws.mid(3, 5) + deflate(fws.mid(8));
}

QByteArray lzmaCompressed(const QByteArray& fws)
{
    // Raw LZMA1 at preset 6 with a 64 KiB dictionary; the five property bytes encode these
    // settings for the reader.
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    options.dict_size = 1 << 16;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    uint8_t properties[5];
    if (lzma_properties_encode(&filters[0], properties) != LZMA_OK)
        throw std::runtime_error("LZMA properties failed");
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK)
        throw std::runtime_error("LZMA encoder failed");
    const QByteArray input = fws.mid(8);
    // A single lzma_code call with LZMA_FINISH must finish inside the input size plus 1024 bytes;
    // otherwise the status is not LZMA_STREAM_END and this throws.
    QByteArray out(input.size() + 1024, '\0');
    stream.next_in = reinterpret_cast<const uint8_t*>(input.constData());
    stream.avail_in = size_t(input.size());
    stream.next_out = reinterpret_cast<uint8_t*>(out.data());
    stream.avail_out = size_t(out.size());
    const lzma_ret status = lzma_code(&stream, LZMA_FINISH);
    out.resize(out.size() - qsizetype(stream.avail_out));
    // The encoder is released before the status check, so it is freed on failure too.
    lzma_end(&stream);
    if (status != LZMA_STREAM_END)
        throw std::runtime_error("LZMA encoding failed");
    // "ZWS", the version and uncompressed length from plain, the 32-bit compressed size, the
    // property bytes, then the data.
    return QByteArray("ZWS") + fws.mid(3, 5) + le32(quint32(out.size())) +
           QByteArray(reinterpret_cast<const char*>(properties), 5) + out;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Throws when the file cannot be opened or accepts fewer bytes than given.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace testswf
