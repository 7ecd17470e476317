#include "platform/flash/SwfInflate.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// Output grows in steps, so that a small limit costs a small buffer.
constexpr qsizetype kOutputStep = 64 * 1024;

// Bytes before the LZMA data of a ZWS body: the compressed length and the properties.
constexpr qsizetype kLzmaLengthBytes = 4;
constexpr qsizetype kLzmaPropertiesBytes = 5;

qsizetype nextCapacity(qsizetype used, qsizetype limit)
{
    return std::min(limit, used + kOutputStep);
}

// The decoder allocates the dictionary the file states, up to 4 GB. Nothing past the
// limit is ever written, so no match can reach further back than the limit.
void clampDictionary(lzma_filter& filter, qsizetype limit)
{
    auto* options = static_cast<lzma_options_lzma*>(filter.options);
    const auto needed = static_cast<uint32_t>(std::clamp<qsizetype>(limit, LZMA_DICT_SIZE_MIN, UINT32_MAX));
    options->dict_size = std::min(options->dict_size, needed);
}

} // namespace

SwfInflated inflateZlibBody(QByteArrayView compressed, qsizetype limit)
{
    SwfInflated result;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        result.error = QStringLiteral("zlib could not start");
        return result;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    qsizetype used = 0;
    while (used < limit) {
        result.bytes.resize(nextCapacity(used, limit));
        stream.next_out = reinterpret_cast<Bytef*>(result.bytes.data() + used);
        stream.avail_out = static_cast<uInt>(result.bytes.size() - used);
        const int status = inflate(&stream, Z_NO_FLUSH);
        used = result.bytes.size() - static_cast<qsizetype>(stream.avail_out);
        if (status == Z_STREAM_END) {
            result.streamEnded = true;
            break;
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break; // the input ends before the stream does
        if (status != Z_OK) {
            result.error = QStringLiteral("damaged zlib data");
            break;
        }
    }
    inflateEnd(&stream);
    result.bytes.resize(used);
    return result;
}

SwfInflated inflateLzmaBody(QByteArrayView compressed, qsizetype limit)
{
    SwfInflated result;
    const qsizetype dataStart = kLzmaLengthBytes + kLzmaPropertiesBytes;
    if (compressed.size() < dataStart) {
        result.error = QStringLiteral("LZMA properties cut off");
        return result;
    }
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    const auto* properties = reinterpret_cast<const uint8_t*>(compressed.data() + kLzmaLengthBytes);
    if (lzma_properties_decode(&filters[0], nullptr, properties, kLzmaPropertiesBytes) != LZMA_OK) {
        result.error = QStringLiteral("bad LZMA properties");
        return result;
    }
    clampDictionary(filters[0], limit);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_decoder(&stream, filters) != LZMA_OK) {
        free(filters[0].options); // allocated by liblzma with malloc
        result.error = QStringLiteral("bad LZMA properties");
        return result;
    }
    stream.next_in = reinterpret_cast<const uint8_t*>(compressed.data() + dataStart);
    stream.avail_in = static_cast<size_t>(compressed.size() - dataStart);
    qsizetype used = 0;
    while (used < limit) {
        result.bytes.resize(nextCapacity(used, limit));
        stream.next_out = reinterpret_cast<uint8_t*>(result.bytes.data() + used);
        stream.avail_out = static_cast<size_t>(result.bytes.size() - used);
        const lzma_ret status = lzma_code(&stream, LZMA_RUN);
        used = result.bytes.size() - static_cast<qsizetype>(stream.avail_out);
        if (status == LZMA_STREAM_END) {
            result.streamEnded = true;
            break;
        }
        if (status != LZMA_OK) {
            result.error = QStringLiteral("damaged LZMA data");
            break;
        }
        if (stream.avail_in == 0 && stream.avail_out > 0)
            break; // the input ends before the stream does
    }
    lzma_end(&stream);
    free(filters[0].options);
    result.bytes.resize(used);
    return result;
}

} // namespace platform
