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

} // namespace

bool videoFrameToImage(const QVideoFrame& frame, QImage& out)
{
    if (!frame.isValid() || frame.size().isEmpty())
        return false;
    QVideoFrame mapped = frame;
    if (mapped.map(QVideoFrame::ReadOnly)) {
        Yuv420Picture picture;
        const bool fast = describe420(mapped, picture);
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
