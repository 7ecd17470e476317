#pragma once

#include "Sha256.h"
#include "XzBlocks.h"

#include <QIODevice>

#include <lzma.h>

#include <deque>
#include <future>

// Streaming xz compression and decompression as QIODevices, so that payloads of any size pass
// through a fixed-size buffer instead of memory.
namespace setup {

// Write-only: compresses what is written into `output` as one xz stream (CRC64 checks), cut into
// blocks that are packed on every processor at once (see XzBlocks.h), and hashes the compressed
// bytes with SHA-256. Call finish() once all data is written.
class XzWriter : public QIODevice {
public:
    explicit XzWriter(QIODevice& output);
    ~XzWriter() override;

    bool start();
    bool finish();
    quint64 compressedSize() const { return compressedSize_; }
    // Valid after finish().
    QByteArray compressedSha256() const { return digest_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    bool submitBlock();
    bool writeOldestBlock();
    bool writeOutput(const QByteArray& bytes);

    QIODevice& output_;
    int threads_;
    QByteArray pending_; // input gathered for the next block
    std::deque<std::future<XzBlock>> encoding_;
    lzma_index* index_ = nullptr;
    Sha256 hash_;
    QByteArray digest_;
    quint64 compressedSize_ = 0;
};

// Read-only: decompresses `compressedSize` bytes read from `input`'s current position.
// Reading past the end of the xz stream, or a damaged stream, is an error.
class XzReader : public QIODevice {
public:
    XzReader(QIODevice& input, quint64 compressedSize);
    ~XzReader() override;

    bool start();
    // True once the whole xz stream has been decoded and checked.
    bool atStreamEnd() const { return streamEnded_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& input_;
    quint64 remainingInput_;
    lzma_stream stream_ = LZMA_STREAM_INIT;
    QByteArray buffer_;
    bool streamEnded_ = false;
};

// Reads exactly size bytes from device into out; false on a short read.
bool readExact(QIODevice& device, char* out, qint64 size);

} // namespace setup
