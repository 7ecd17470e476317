#include "XzStreams.h"

#include <QThread>

namespace setup {

namespace {

constexpr int BufferSize = 1 << 16;
constexpr quint64 DecoderMemoryLimit = quint64(512) << 20;

QString lzmaMessage(lzma_ret ret)
{
    switch (ret) {
    case LZMA_MEM_ERROR: return "out of memory";
    case LZMA_MEMLIMIT_ERROR: return "the data needs too much memory to decompress";
    case LZMA_FORMAT_ERROR: return "the data is not in xz format";
    case LZMA_OPTIONS_ERROR: return "unsupported compression options";
    case LZMA_DATA_ERROR: return "the compressed data is corrupt";
    case LZMA_BUF_ERROR: return "the compressed data is truncated";
    default: return QString("compression library error %1").arg(int(ret));
    }
}

} // namespace

XzWriter::XzWriter(QIODevice& output) : output_(output), buffer_(BufferSize, Qt::Uninitialized) {}

XzWriter::~XzWriter() { lzma_end(&stream_); }

bool XzWriter::start()
{
    lzma_mt options{};
    options.preset = 6;
    options.check = LZMA_CHECK_CRC64;
    options.threads = quint32(qMax(1, QThread::idealThreadCount()));
    const lzma_ret ret = lzma_stream_encoder_mt(&stream_, &options);
    if (ret != LZMA_OK) {
        setErrorString(lzmaMessage(ret));
        return false;
    }
    stream_.next_out = reinterpret_cast<uint8_t*>(buffer_.data());
    stream_.avail_out = size_t(buffer_.size());
    return open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 XzWriter::writeData(const char* data, qint64 len)
{
    stream_.next_in = reinterpret_cast<const uint8_t*>(data);
    stream_.avail_in = size_t(len);
    return run(LZMA_RUN) ? len : -1;
}

bool XzWriter::finish()
{
    stream_.next_in = nullptr;
    stream_.avail_in = 0;
    const bool ok = run(LZMA_FINISH) && flushOutput();
    close();
    return ok;
}

bool XzWriter::run(lzma_action action)
{
    for (;;) {
        const lzma_ret ret = lzma_code(&stream_, action);
        if (ret != LZMA_OK && ret != LZMA_STREAM_END) {
            setErrorString(lzmaMessage(ret));
            return false;
        }
        if (stream_.avail_out == 0 && !flushOutput())
            return false;
        if (ret == LZMA_STREAM_END)
            return true;
        if (action == LZMA_RUN && stream_.avail_in == 0)
            return true;
    }
}

bool XzWriter::flushOutput()
{
    const qint64 produced = buffer_.size() - qint64(stream_.avail_out);
    if (produced > 0) {
        if (output_.write(buffer_.constData(), produced) != produced) {
            setErrorString(output_.errorString());
            return false;
        }
        hash_.addData(QByteArrayView(buffer_.constData(), produced));
        compressedSize_ += quint64(produced);
    }
    stream_.next_out = reinterpret_cast<uint8_t*>(buffer_.data());
    stream_.avail_out = size_t(buffer_.size());
    return true;
}

XzReader::XzReader(QIODevice& input, quint64 compressedSize)
    : input_(input), remainingInput_(compressedSize), buffer_(BufferSize, Qt::Uninitialized)
{
}

XzReader::~XzReader() { lzma_end(&stream_); }

bool XzReader::start()
{
    const lzma_ret ret = lzma_stream_decoder(&stream_, DecoderMemoryLimit, 0);
    if (ret != LZMA_OK) {
        setErrorString(lzmaMessage(ret));
        return false;
    }
    return open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 XzReader::readData(char* data, qint64 maxSize)
{
    if (streamEnded_ || maxSize <= 0)
        return 0;
    stream_.next_out = reinterpret_cast<uint8_t*>(data);
    stream_.avail_out = size_t(maxSize);
    while (stream_.avail_out > 0) {
        if (stream_.avail_in == 0 && remainingInput_ > 0) {
            const qint64 chunk = qint64(qMin<quint64>(remainingInput_, quint64(buffer_.size())));
            if (!readExact(input_, buffer_.data(), chunk)) {
                setErrorString("the compressed data is truncated");
                return -1;
            }
            remainingInput_ -= quint64(chunk);
            stream_.next_in = reinterpret_cast<const uint8_t*>(buffer_.constData());
            stream_.avail_in = size_t(chunk);
        }
        const lzma_action action = remainingInput_ == 0 ? LZMA_FINISH : LZMA_RUN;
        const lzma_ret ret = lzma_code(&stream_, action);
        if (ret == LZMA_STREAM_END) {
            streamEnded_ = true;
            if (stream_.avail_in != 0 || remainingInput_ != 0) {
                setErrorString("unexpected data after the compressed stream");
                return -1;
            }
            break;
        }
        if (ret != LZMA_OK) {
            setErrorString(lzmaMessage(ret));
            return -1;
        }
    }
    return maxSize - qint64(stream_.avail_out);
}

bool readExact(QIODevice& device, char* out, qint64 size)
{
    while (size > 0) {
        const qint64 got = device.read(out, size);
        if (got <= 0)
            return false;
        out += got;
        size -= got;
    }
    return true;
}

} // namespace setup
