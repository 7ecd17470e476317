/*
 * Builds the pieces of one xz stream: its header, self-contained blocks, and the closing index and
 * footer, all with CRC64 checks. encodeXzBlock runs a sampling test, then either calls liblzma's
 * block encoder or assembles a block of uncompressed LZMA2 chunks by hand. Each XzBlock carries
 * the two sizes the caller must append to an lzma_index, in output order, so that xzStreamEnd can
 * describe the blocks. Failures come back as an error string or an empty QByteArray, not as
 * exceptions.
 */
#include "XzBlocks.h"

#include <QtEndian>

namespace setup {

namespace {

constexpr uint32_t CompressPreset = 6;
constexpr uint32_t SamplePreset = 1;
// Each sample is 64 KiB; with four samples, data under 256 KiB is always compressed.
constexpr qsizetype SampleSize = 64 << 10;
constexpr int SampleCount = 4;
constexpr qsizetype StoredChunkMax = 1 << 16; // the largest uncompressed LZMA2 chunk
constexpr char StoredChunkWithReset = 0x01;
constexpr char StoredChunk = 0x02;
constexpr char Lzma2End = 0x00;
constexpr int CheckSize = 8;

// An LZMA2 filter chain; not copyable because the chain points at its own options.
struct Lzma2Chain {
    lzma_options_lzma options{};
    lzma_filter filters[2];

    explicit Lzma2Chain(uint32_t preset)
    {
        lzma_lzma_preset(&options, preset);
        filters[0] = {LZMA_FILTER_LZMA2, &options};
        filters[1] = {LZMA_VLI_UNKNOWN, nullptr};
    }
    Lzma2Chain(const Lzma2Chain&) = delete;
    Lzma2Chain& operator=(const Lzma2Chain&) = delete;
};

const uint8_t* bytesOf(const QByteArray& data) { return reinterpret_cast<const uint8_t*>(data.constData()); }
uint8_t* bytesOf(QByteArray& data) { return reinterpret_cast<uint8_t*>(data.data()); }

XzBlock compressedBlock(const QByteArray& data)
{
    Lzma2Chain chain(CompressPreset);
    lzma_block block{};
    block.check = XzCheck;
    block.filters = chain.filters;
    XzBlock result;
    // lzma_block_buffer_bound gives the worst-case output size, so the single encode call never
    // runs out of room; the buffer is then truncated to what was written.
    result.bytes.resize(qsizetype(lzma_block_buffer_bound(size_t(data.size()))));
    size_t written = 0;
    const lzma_ret ret = lzma_block_buffer_encode(&block, nullptr, bytesOf(data), size_t(data.size()), bytesOf(result.bytes),
                                                  &written, size_t(result.bytes.size()));
    if (ret != LZMA_OK) {
        result.error = QString("compression library error %1").arg(int(ret));
        return result;
    }
    result.bytes.truncate(qsizetype(written));
    // The unpadded size (header, compressed data and check, without padding) is what the index
    // records for this block.
    result.unpaddedSize = lzma_block_unpadded_size(&block);
    result.uncompressedSize = block.uncompressed_size;
    return result;
}

QByteArray storedLzma2(const QByteArray& data)
{
    QByteArray lzma2;
    // Each chunk costs three header bytes and the stream one end byte; the chunk count is rounded
    // up by one.
    lzma2.reserve(data.size() + (data.size() / StoredChunkMax + 1) * 3 + 1);
    for (qsizetype at = 0; at < data.size(); at += StoredChunkMax) {
        const qsizetype size = qMin(StoredChunkMax, data.size() - at);
        // Only the first chunk resets the dictionary; the rest continue it. The next two bytes
        // hold size minus one, high byte first, so a full 65536-byte chunk is written as 0xFF
        // 0xFF. For 150000 bytes this gives chunks of 65536, 65536 and 18928 bytes, and 150010
        // bytes in all.
        lzma2.append(at == 0 ? StoredChunkWithReset : StoredChunk);
        lzma2.append(char((size - 1) >> 8));
        lzma2.append(char((size - 1) & 0xff));
        lzma2.append(data.constData() + at, size);
    }
    lzma2.append(Lzma2End);
    return lzma2;
}

XzBlock storedBlock(const QByteArray& data)
{
    // Any valid LZMA2 options describe stored chunks; the usual ones keep decoders' memory the same.
    Lzma2Chain chain(CompressPreset);
    const QByteArray lzma2 = storedLzma2(data);
    lzma_block block{};
    block.check = XzCheck;
    block.filters = chain.filters;
    // Both sizes are set before lzma_block_header_size, so the header makes room for them and
    // records them.
    block.compressed_size = lzma_vli(lzma2.size());
    block.uncompressed_size = lzma_vli(data.size());
    XzBlock result;
    lzma_ret ret = lzma_block_header_size(&block);
    QByteArray header(ret == LZMA_OK ? qsizetype(block.header_size) : 0, Qt::Uninitialized);
    if (ret == LZMA_OK)
        ret = lzma_block_header_encode(&block, bytesOf(header));
    if (ret != LZMA_OK) {
        result.error = QString("compression library error %1").arg(int(ret));
        return result;
    }
    char check[CheckSize];
    // The check is the CRC64 of the uncompressed data, stored little-endian, matching the check
    // type named in the stream header and footer.
    qToLittleEndian<quint64>(lzma_crc64(bytesOf(data), size_t(data.size()), 0), check);
    // Block data is padded with zeros to a multiple of four bytes before the check; 150010 bytes
    // need 2 padding bytes. The padding is left out of unpaddedSize, as the index expects.
    const qsizetype padding = (4 - lzma2.size() % 4) % 4;
    result.bytes.reserve(header.size() + lzma2.size() + padding + CheckSize);
    result.bytes.append(header).append(lzma2).append(QByteArray(padding, '\0')).append(check, CheckSize);
    result.unpaddedSize = lzma_vli(header.size() + lzma2.size() + CheckSize);
    result.uncompressedSize = lzma_vli(data.size());
    return result;
}

} // namespace

bool looksAlreadyCompressed(const QByteArray& data)
{
    if (data.size() < SampleSize * SampleCount)
        return false; // small enough to just compress
    Lzma2Chain chain(SamplePreset);
    QByteArray out(qsizetype(lzma_block_buffer_bound(size_t(SampleSize))), Qt::Uninitialized);
    // The samples are spread so that the first starts at byte 0 and the last ends at the data's
    // end. For 1 MiB the stride is 327680, and the last sample covers bytes 983040 to 1048576.
    const qsizetype stride = (data.size() - SampleSize) / (SampleCount - 1);
    for (int i = 0; i < SampleCount; ++i) {
        size_t written = 0;
        const lzma_ret ret = lzma_raw_buffer_encode(chain.filters, nullptr, bytesOf(data) + i * stride, size_t(SampleSize),
                                                    bytesOf(out), &written, size_t(out.size()));
        // A sample whose raw LZMA2 output is 64880 bytes or less (under 99% of 65536) counts as
        // compressible, as does an encoder error, and either sends the whole block to normal
        // compression.
        if (ret != LZMA_OK || qsizetype(written) * 100 < SampleSize * 99)
            return false;
    }
    return true;
}

XzBlock encodeXzBlock(const QByteArray& data)
{
    return looksAlreadyCompressed(data) ? storedBlock(data) : compressedBlock(data);
}

QByteArray xzStreamHeader()
{
    lzma_stream_flags flags{};
    flags.check = XzCheck;
    QByteArray header(LZMA_STREAM_HEADER_SIZE, Qt::Uninitialized);
    // An empty result tells the caller the header could not be made.
    return lzma_stream_header_encode(&flags, bytesOf(header)) == LZMA_OK ? header : QByteArray();
}

QByteArray xzStreamEnd(const lzma_index* index)
{
    // The buffer holds the index followed by the 12-byte footer. The footer's backward size must
    // equal the index size so that a decoder can find the index from the end of the stream.
    const lzma_vli indexSize = lzma_index_size(index);
    QByteArray end(qsizetype(indexSize) + LZMA_STREAM_HEADER_SIZE, Qt::Uninitialized);
    size_t written = 0;
    if (lzma_index_buffer_encode(index, bytesOf(end), &written, size_t(indexSize)) != LZMA_OK)
        return {};
    lzma_stream_flags flags{};
    flags.check = XzCheck;
    flags.backward_size = indexSize;
    if (lzma_stream_footer_encode(&flags, bytesOf(end) + indexSize) != LZMA_OK)
        return {};
    return end;
}

} // namespace setup
