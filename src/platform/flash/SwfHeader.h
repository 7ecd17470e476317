#pragma once

#include <optional>

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// The header of a Shockwave Flash file: signature, version, the stated file length,
// and (plain, or inside the compressed body) the frame size, frame rate and frame
// count. Only what the header needs is decompressed; the stated lengths are checked,
// never used to size anything.
namespace platform {

enum class SwfCompression { None, Zlib, Lzma }; // "FWS", "CWS", "ZWS"

struct SwfHeader {
    SwfCompression compression = SwfCompression::None;
    int version = 0;
    quint32 declaredLength = 0; // the whole movie's length, uncompressed, as the header states it
    // The stage in twips (1/20 pixel).
    qint32 xMin = 0;
    qint32 xMax = 0;
    qint32 yMin = 0;
    qint32 yMax = 0;
    quint16 frameRate = 0; // frames a second, fixed point 8.8
    int frameCount = 0;
    int headerLength = 0; // uncompressed bytes before the first tag

    qint32 widthTwips() const { return xMax - xMin; }
    qint32 heightTwips() const { return yMax - yMin; }
    double framesPerSecond() const { return frameRate / 256.0; }
};

struct SwfHeaderRead {
    std::optional<SwfHeader> header;
    QString error; // why there is no header: cut off, wrong signature, lying length, damaged data
};

// The first bytes of the file carry the whole header; more are ignored.
SwfHeaderRead readSwfHeader(QByteArrayView fileStart);
// Reads no more of the file than the header can need.
SwfHeaderRead readSwfHeaderFile(const QString& path);

// The eight bytes that stay plain in every SWF: signature, version, stated length.
constexpr int kSwfPrefixLength = 8;
// How much of a file the header may take: real ones take a few dozen bytes, even
// compressed; one that needs more is no header.
constexpr qint64 kSwfHeaderReadLimit = 64 * 1024;

} // namespace platform
