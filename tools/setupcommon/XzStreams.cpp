/*
 * Wraps liblzma in two sequential QIODevices. XzWriter gathers written bytes into 8 MiB blocks and
 * hands each block to encodeXzBlock on its own std::async task. It writes finished blocks strictly
 * in submission order, adding each one to the index, the running SHA-256 and the byte count;
 * start() must come before any write and finish() after the last. XzReader feeds at most the given
 * number of compressed bytes, in 1 MiB reads, through liblzma's multi-threaded stream decoder, and
 * fails on trailing data or any decoder error.
 */
#include "XzStreams.h"

#include <QThread>

namespace setup {

namespace {

constexpr int BufferSize = 1 << 20;
// Like xz, blocks are a few times the dictionary (8 MiB at preset 6): big enough to compress
// well, small enough that every thread gets work and stored photos are told from the rest.
constexpr qsizetype BlockSize = 8 << 20;
// Serves as both the threading limit, above which liblzma's threaded decoder falls back to a
// single thread, and the stop limit, where decoding fails with LZMA_MEMLIMIT_ERROR.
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

XzWriter::XzWriter(QIODevice& output) : output_(output), threads_(qMax(1, QThread::idealThreadCount())) {}

XzWriter::~XzWriter()
{
    // Tasks still running when finish() failed early, or was never called, are waited for before
    // the index is freed.
    for (auto& block : encoding_)
        block.wait();
    lzma_index_end(index_, nullptr);
}

bool XzWriter::start()
{
    index_ = lzma_index_init(nullptr);
    if (!index_) {
        setErrorString(lzmaMessage(LZMA_MEM_ERROR));
        return false;
    }
    pending_.reserve(BlockSize);
    const QByteArray header = xzStreamHeader();
    if (header.isEmpty()) {
        setErrorString("cannot start the compressed stream");
        return false;
    }
    // The header goes through writeOutput so that it counts toward compressedSize and the hash
    // like every later byte.
    return open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writeOutput(header);
}

qint64 XzWriter::writeData(const char* data, qint64 len)
{
    for (qint64 done = 0; done < len;) {
        // take fills pending_ only up to BlockSize, so every block except the last one submitted
        // by finish() holds exactly 8 MiB; a 20 MiB write submits two blocks and leaves 4 MiB
        // pending.
        const qint64 take = qMin(len - done, qint64(BlockSize - pending_.size()));
        pending_.append(data + done, qsizetype(take));
        done += take;
        if (pending_.size() == BlockSize && !submitBlock())
            return -1;
    }
    return len;
}

bool XzWriter::finish()
{
    // The partial last block is submitted only if it is non-empty; then all futures are drained in
    // order before the index and footer close the stream.
    bool ok = pending_.isEmpty() || submitBlock();
    while (ok && !encoding_.empty())
        ok = writeOldestBlock();
    if (ok) {
        const QByteArray end = xzStreamEnd(index_);
        ok = !end.isEmpty() && writeOutput(end);
        if (end.isEmpty())
            setErrorString("cannot write the index of the compressed data");
    }
    // Sha256::result may be taken only once, so finish() must not be called twice; after a failure
    // the digest covers only what reached the output.
    digest_ = hash_.result();
    close();
    return ok;
}

bool XzWriter::submitBlock()
{
    // At most one block waits while every thread packs one, which bounds the memory in use.
    if (int(encoding_.size()) > threads_ && !writeOldestBlock())
        return false;
    // The lambda takes ownership of the gathered bytes, so writing can continue while the block
    // encodes; pending_ is then reset rather than reusing its moved-from state.
    encoding_.push_back(std::async(std::launch::async, [data = std::move(pending_)] { return encodeXzBlock(data); }));
    pending_ = QByteArray();
    pending_.reserve(BlockSize);
    return true;
}

bool XzWriter::writeOldestBlock()
{
    // get() blocks until the oldest block is done; taking only the front keeps the output order
    // and the index order equal to the input order.
    const XzBlock block = encoding_.front().get();
    encoding_.pop_front();
    if (!block.error.isEmpty()) {
        setErrorString(block.error);
        return false;
    }
    // The index must list blocks in the same order they appear in the output, since xzStreamEnd
    // turns it into the stream's closing index.
    const lzma_ret ret = lzma_index_append(index_, nullptr, block.unpaddedSize, block.uncompressedSize);
    if (ret != LZMA_OK) {
        setErrorString(lzmaMessage(ret));
        return false;
    }
    return writeOutput(block.bytes);
}

bool XzWriter::writeOutput(const QByteArray& bytes)
{
    if (output_.write(bytes) != bytes.size()) {
        setErrorString(output_.errorString());
        return false;
    }
    hash_.add(bytes);
    compressedSize_ += quint64(bytes.size());
    return true;
}

XzReader::XzReader(QIODevice& input, quint64 compressedSize)
    : input_(input), remainingInput_(compressedSize), buffer_(BufferSize, Qt::Uninitialized)
{
}

XzReader::~XzReader() { lzma_end(&stream_); }

bool XzReader::start()
{
    lzma_mt options{};
    options.threads = quint32(qMax(1, QThread::idealThreadCount()));
    options.memlimit_threading = DecoderMemoryLimit;
    options.memlimit_stop = DecoderMemoryLimit;
    const lzma_ret ret = lzma_stream_decoder_mt(&stream_, &options);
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
        // New input is read only after liblzma has consumed the previous buffer, and never beyond
        // remainingInput_, so bytes after the stream in input_ are left unread.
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
        // LZMA_FINISH is passed once all compressed bytes have been handed over, so a cut-off
        // stream is reported as an error instead of waiting for more input.
        const lzma_action action = remainingInput_ == 0 ? LZMA_FINISH : LZMA_RUN;
        const lzma_ret ret = lzma_code(&stream_, action);
        if (ret == LZMA_STREAM_END) {
            streamEnded_ = true;
            // Leftover input at the stream end means the given size covers more than one xz
            // stream.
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
    // Returns the number of bytes produced; once the stream has ended, later calls return 0.
    return maxSize - qint64(stream_.avail_out);
}

bool readExact(QIODevice& device, char* out, qint64 size)
{
    while (size > 0) {
        // A read of 0 or -1 counts as a short read, so an exhausted or failing device ends the
        // loop instead of spinning.
        const qint64 got = device.read(out, size);
        if (got <= 0)
            return false;
        out += got;
        size -= got;
    }
    return true;
}

} // namespace setup
