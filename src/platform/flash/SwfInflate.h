#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Bounded decompression of an SWF body. A compressed SWF keeps its first eight bytes
// plain; the rest is one zlib stream ("CWS") or one LZMA stream ("ZWS": four bytes of
// compressed length, five bytes of LZMA properties, then the raw LZMA data). The
// decoders never write more than the caller's limit, whatever the file claims.
namespace platform {

struct SwfInflated {
    QByteArray bytes;     // at most the limit asked for
    bool streamEnded = false; // the compressed stream ended within the limit
    QString error;        // empty unless the stream is damaged before `bytes` ends
};

// `compressed` is what follows the eight header bytes of a CWS file.
SwfInflated inflateZlibBody(QByteArrayView compressed, qsizetype limit);
// `compressed` is what follows the eight header bytes of a ZWS file.
SwfInflated inflateLzmaBody(QByteArrayView compressed, qsizetype limit);

} // namespace platform
