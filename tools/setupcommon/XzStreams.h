#pragma once

#include <QCryptographicHash>
#include <QIODevice>

#include <lzma.h>

// Streaming xz compression and decompression as QIODevices, so that payloads of any size pass
// through a fixed-size buffer instead of memory.
namespace setup {

// Write-only: compresses what is written into `output` (multi-threaded xz, preset 6, CRC64)
// and hashes the compressed bytes with SHA-256. Call finish() once all data is written.
class XzWriter : public QIODevice {
public:
    explicit XzWriter(QIODevice& output);
    ~XzWriter() override;

    bool start();
    bool finish();
    quint64 compressedSize() const { return compressedSize_; }
    QByteArray compressedSha256() const { return hash_.result(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    bool run(lzma_action action);
    bool flushOutput();

    QIODevice& output_;
    lzma_stream stream_ = LZMA_STREAM_INIT;
    QByteArray buffer_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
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
