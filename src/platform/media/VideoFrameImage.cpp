#include "platform/media/VideoFrameImage.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include "platform/media/YuvToRgb.h"

namespace media {

namespace {

// The matrix the stream names; when it names none, the usual one for its
// size (HD video is BT.709, smaller video BT.601).
YuvMatrix matrixOf(const QVideoFrameFormat& format)
{
    switch (format.colorSpace()) {
    case QVideoFrameFormat::ColorSpace_BT709:
        return YuvMatrix::Bt709;
    case QVideoFrameFormat::ColorSpace_BT2020:
        return YuvMatrix::Bt2020;
    case QVideoFrameFormat::ColorSpace_BT601:
    case QVideoFrameFormat::ColorSpace_AdobeRgb:
        return YuvMatrix::Bt601;
    case QVideoFrameFormat::ColorSpace_Undefined:
        break;
    }
    return format.frameHeight() >= 720 ? YuvMatrix::Bt709 : YuvMatrix::Bt601;
}

bool isFullRange(const QVideoFrameFormat& format)
{
    return format.colorRange() == QVideoFrameFormat::ColorRange_Full
           || format.colorSpace() == QVideoFrameFormat::ColorSpace_AdobeRgb;
}

// The planes of a mapped 4:2:0 frame, or nothing for other formats.
bool describe420(const QVideoFrame& mapped, Yuv420Picture& picture)
{
    picture.size = mapped.size();
    picture.y = mapped.bits(0);
    picture.yStride = mapped.bytesPerLine(0);
    switch (mapped.pixelFormat()) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YV12: {
        if (mapped.planeCount() < 3)
            return false;
        const bool uFirst = mapped.pixelFormat() == QVideoFrameFormat::Format_YUV420P;
        picture.u = mapped.bits(uFirst ? 1 : 2);
        picture.v = mapped.bits(uFirst ? 2 : 1);
        picture.chromaStride = mapped.bytesPerLine(1);
        picture.chromaStep = 1;
        return mapped.bytesPerLine(1) == mapped.bytesPerLine(2);
    }
    case QVideoFrameFormat::Format_YUV422P: {
        // Every other chroma row serves two picture rows, as in 4:2:0.
        if (mapped.planeCount() < 3 || mapped.bytesPerLine(1) != mapped.bytesPerLine(2))
            return false;
        picture.u = mapped.bits(1);
        picture.v = mapped.bits(2);
        picture.chromaStride = 2 * mapped.bytesPerLine(1);
        picture.chromaStep = 1;
        return true;
    }
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21: {
        if (mapped.planeCount() < 2)
            return false;
        const uchar* chroma = mapped.bits(1);
        const bool uFirst = mapped.pixelFormat() == QVideoFrameFormat::Format_NV12;
        picture.u = uFirst ? chroma : chroma + 1;
        picture.v = uFirst ? chroma + 1 : chroma;
        picture.chromaStride = mapped.bytesPerLine(1);
        picture.chromaStep = 2;
        return true;
    }
    default:
        return false;
    }
}

// The top eight bits of each 16-bit little-endian sample of a row.
void highBytes(const uchar* samples, int count, uchar* out)
{
    for (int i = 0; i < count; ++i)
        out[i] = samples[2 * i + 1];
}

// A mapped 10- or 16-bit 4:2:0 frame with interleaved chroma (P010, P016:
// each value in the high bits of its sample), cut to eight bits into
// `scratch` as NV12.
bool describe16Bit420(const QVideoFrame& mapped, QByteArray& scratch, Yuv420Picture& picture)
{
    const auto format = mapped.pixelFormat();
    if ((format != QVideoFrameFormat::Format_P010 && format != QVideoFrameFormat::Format_P016) || mapped.planeCount() < 2)
        return false;
    const QSize size = mapped.size();
    const int chromaRowSamples = 2 * ((size.width() + 1) / 2);
    const int chromaRows = (size.height() + 1) / 2;
    scratch.resize(qsizetype(size.width()) * size.height() + qsizetype(chromaRowSamples) * chromaRows);
    auto* luma = reinterpret_cast<uchar*>(scratch.data());
    uchar* chroma = luma + qsizetype(size.width()) * size.height();
    for (int y = 0; y < size.height(); ++y)
        highBytes(mapped.bits(0) + qsizetype(y) * mapped.bytesPerLine(0), size.width(), luma + qsizetype(y) * size.width());
    for (int y = 0; y < chromaRows; ++y)
        highBytes(mapped.bits(1) + qsizetype(y) * mapped.bytesPerLine(1), chromaRowSamples,
                  chroma + qsizetype(y) * chromaRowSamples);
    picture.size = size;
    picture.y = luma;
    picture.yStride = size.width();
    picture.u = chroma;
    picture.v = chroma + 1;
    picture.chromaStride = chromaRowSamples;
    picture.chromaStep = 2;
    return true;
}

// A mapped packed 4:4:4 frame (AYUV: alpha, Y, Cb, Cr bytes, what 4:4:4
// video is converted to for Qt) as planar 4:2:0 in `scratch`, chroma taken
// from the top-left pixel of each 2 x 2.
bool describeAyuv(const QVideoFrame& mapped, QByteArray& scratch, Yuv420Picture& picture)
{
    if (mapped.pixelFormat() != QVideoFrameFormat::Format_AYUV || mapped.planeCount() < 1)
        return false;
    const QSize size = mapped.size();
    const int chromaWidth = (size.width() + 1) / 2;
    const int chromaRows = (size.height() + 1) / 2;
    const qsizetype lumaBytes = qsizetype(size.width()) * size.height();
    const qsizetype chromaBytes = qsizetype(chromaWidth) * chromaRows;
    scratch.resize(lumaBytes + 2 * chromaBytes);
    auto* luma = reinterpret_cast<uchar*>(scratch.data());
    uchar* cb = luma + lumaBytes;
    uchar* cr = cb + chromaBytes;
    for (int y = 0; y < size.height(); ++y) {
        const uchar* pixels = mapped.bits(0) + qsizetype(y) * mapped.bytesPerLine(0);
        uchar* lumaRow = luma + qsizetype(y) * size.width();
        for (int x = 0; x < size.width(); ++x)
            lumaRow[x] = pixels[4 * x + 1];
        if (y % 2)
            continue;
        const qsizetype chromaRow = qsizetype(y / 2) * chromaWidth;
        for (int x = 0; x < chromaWidth; ++x) {
            cb[chromaRow + x] = pixels[8 * x + 2];
            cr[chromaRow + x] = pixels[8 * x + 3];
        }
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

bool videoFrameToImage(const QVideoFrame& frame, QImage& out)
{
    if (!frame.isValid() || frame.size().isEmpty())
        return false;
    QVideoFrame mapped = frame;
    if (mapped.map(QVideoFrame::ReadOnly)) {
        Yuv420Picture picture;
        static thread_local QByteArray eightBitPlanes;
        const bool fast = describe420(mapped, picture) || describe16Bit420(mapped, eightBitPlanes, picture)
                          || describeAyuv(mapped, eightBitPlanes, picture);
        if (fast) {
            picture.matrix = matrixOf(mapped.surfaceFormat());
            picture.fullRange = isFullRange(mapped.surfaceFormat());
            yuv420ToRgb32(picture, out);
        }
        mapped.unmap();
        if (fast)
            return !out.isNull();
    }
    out = frame.toImage().convertToFormat(QImage::Format_RGB32);
    return !out.isNull();
}

} // namespace media
