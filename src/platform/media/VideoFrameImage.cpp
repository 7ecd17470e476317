#include "platform/media/VideoFrameImage.h"

#include <QByteArray>
#include <QtEndian>

#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace media {

namespace {

// The frame's planes as they are, when the colour conversion can read them so: 8-bit, chroma
// halved across, planar or interleaved Cb Cr pairs, and halved down or full height (4:2:2, every
// other chroma row serving two picture rows as in 4:2:0).
bool describeInPlace(const VideoFrame& frame, Yuv420Picture& picture)
{
    if (frame.bytesPerSample != 1 || frame.y.step != 1 || frame.chromaShiftX != 1 || frame.chromaShiftY > 1
        || frame.cb.stride != frame.cr.stride)
        return false;
    const bool planar = frame.cb.step == 1 && frame.cr.step == 1;
    const bool interleaved = frame.cb.step == 2 && frame.cr.step == 2 && std::abs(frame.cb.data - frame.cr.data) == 1;
    if (!planar && !interleaved)
        return false;
    picture.size = frame.size;
    picture.y = frame.y.data;
    picture.yStride = frame.y.stride;
    picture.u = frame.cb.data;
    picture.v = frame.cr.data;
    picture.chromaStride = frame.chromaShiftY == 1 ? frame.cb.stride : 2 * frame.cb.stride;
    picture.chromaStep = frame.cb.step;
    return true;
}

// `count` samples of a row of `component`, every `every`-th one, cut to eight bits.
void eightBitRow(const VideoFrame& frame, const VideoFrame::Component& component, int row, int count, int every,
                 uchar* out)
{
    const uchar* in = component.data + qsizetype(row) * component.stride;
    const int step = component.step * every;
    if (frame.bytesPerSample == 1) {
        for (int i = 0; i < count; ++i)
            out[i] = in[i * step];
        return;
    }
    const int down = frame.valueShift + frame.depth - 8;
    int i = 0;
#if defined(__SSE2__) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    if (step == 2) {
        // Sixteen samples at a time: the luma rows of 10-bit video, the bulk of the work.
        const __m128i shift = _mm_cvtsi32_si128(down);
        for (; i + 16 <= count; i += 16) {
            const auto* samples = reinterpret_cast<const __m128i*>(in + 2 * i);
            const __m128i low = _mm_srl_epi16(_mm_loadu_si128(samples), shift);
            const __m128i high = _mm_srl_epi16(_mm_loadu_si128(samples + 1), shift);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
        }
    }
#endif
    for (; i < count; ++i)
        out[i] = uchar(qFromLittleEndian<quint16>(in + i * step) >> down);
}

// The frame as planar 8-bit 4:2:0 in `scratch`.
bool describeCutTo420(const VideoFrame& frame, QByteArray& scratch, Yuv420Picture& picture)
{
    if (frame.chromaShiftX > 1 || frame.chromaShiftY > 1 || (frame.bytesPerSample != 1 && frame.bytesPerSample != 2)
        || frame.depth < 8)
        return false;
    const QSize size = frame.size;
    const int chromaWidth = (size.width() + 1) / 2;
    const int chromaRows = (size.height() + 1) / 2;
    const qsizetype lumaBytes = qsizetype(size.width()) * size.height();
    const qsizetype chromaBytes = qsizetype(chromaWidth) * chromaRows;
    scratch.resize(lumaBytes + 2 * chromaBytes);
    auto* luma = reinterpret_cast<uchar*>(scratch.data());
    uchar* cb = luma + lumaBytes;
    uchar* cr = cb + chromaBytes;
    for (int y = 0; y < size.height(); ++y)
        eightBitRow(frame, frame.y, y, size.width(), 1, luma + qsizetype(y) * size.width());
    const int every = 1 << (1 - frame.chromaShiftX);
    for (int y = 0; y < chromaRows; ++y) {
        const int sourceRow = (2 * y) >> frame.chromaShiftY;
        eightBitRow(frame, frame.cb, sourceRow, chromaWidth, every, cb + qsizetype(y) * chromaWidth);
        eightBitRow(frame, frame.cr, sourceRow, chromaWidth, every, cr + qsizetype(y) * chromaWidth);
    }
    picture.size = size;
    picture.y = luma;
    picture.yStride = size.width();
    picture.u = cb;
    picture.v = cr;
    picture.chromaStride = chromaWidth;
    picture.chromaStep = 1;
    return true;
}

} // namespace

bool videoFrameToImage(const VideoFrame& frame, QImage& out)
{
    if (!frame.isValid())
        return false;
    Yuv420Picture picture;
    static thread_local QByteArray eightBitPlanes;
    if (!describeInPlace(frame, picture) && !describeCutTo420(frame, eightBitPlanes, picture))
        return false;
    picture.matrix = frame.matrix;
    picture.fullRange = frame.fullRange;
    yuv420ToRgb32(picture, out);
    return !out.isNull();
}

} // namespace media
