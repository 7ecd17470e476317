#pragma once

#include <QByteArray>
#include <QString>

#include <lzma.h>

// One xz block at a time, so that blocks can be made on several threads and each can choose how
// it is packed. Data that is already compressed (photos, music, video) is stored in LZMA2's
// uncompressed chunks: squeezing it again takes minutes and gains nothing. Everything else is
// compressed with LZMA2 at preset 6. Every block header records both sizes, so a multi-threaded
// decoder can unpack the blocks side by side.
namespace setup {

constexpr lzma_check XzCheck = LZMA_CHECK_CRC64;

struct XzBlock {
    QByteArray bytes; // block header, data, padding and check
    lzma_vli unpaddedSize = 0;
    lzma_vli uncompressedSize = 0;
    QString error; // set when the block could not be made
};

XzBlock encodeXzBlock(const QByteArray& data);

// True when samples spread over data do not shrink by even 1% under a fast LZMA2 pass.
bool looksAlreadyCompressed(const QByteArray& data);

QByteArray xzStreamHeader();
// The index of the blocks and the stream footer that close the stream.
QByteArray xzStreamEnd(const lzma_index* index);

} // namespace setup
