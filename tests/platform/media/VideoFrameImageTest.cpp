#include <gtest/gtest.h>

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <cstring>

#include "platform/media/VideoFrameImage.h"

namespace {

// A limited-range BT.601 frame, mapped for writing.
QVideoFrame mappedFrame(QVideoFrameFormat::PixelFormat format, QSize size)
{
    QVideoFrameFormat frameFormat(size, format);
    frameFormat.setColorSpace(QVideoFrameFormat::ColorSpace_BT601);
    frameFormat.setColorRange(QVideoFrameFormat::ColorRange_Video);
    QVideoFrame frame(frameFormat);
    frame.map(QVideoFrame::WriteOnly);
    return frame;
}

// A frame of one colour, given as 8-bit limited-range BT.601 Y, Cb, Cr, in a
// 16-bit 4:2:0 format: each sample holds the value in its high bits.
QVideoFrame sixteenBitFrame(QVideoFrameFormat::PixelFormat format, QSize size, int y, int cb, int cr)
{
    QVideoFrame frame = mappedFrame(format, size);
    if (!frame.isMapped())
        return {};
    for (int row = 0; row < size.height(); ++row) {
        auto* luma = reinterpret_cast<quint16*>(frame.bits(0) + row * frame.bytesPerLine(0));
        for (int x = 0; x < size.width(); ++x)
            luma[x] = quint16(y << 8 | 0x80);
    }
    for (int row = 0; row < (size.height() + 1) / 2; ++row) {
        auto* chroma = reinterpret_cast<quint16*>(frame.bits(1) + row * frame.bytesPerLine(1));
        for (int x = 0; x < (size.width() + 1) / 2; ++x) {
            chroma[2 * x] = quint16(cb << 8 | 0x40);
            chroma[2 * x + 1] = quint16(cr << 8 | 0x40);
        }
    }
    frame.unmap();
    return frame;
}

// The same in the 8-bit formats that 4:2:2 and 4:4:4 video reaches Qt as.
QVideoFrame eightBitFrame(QVideoFrameFormat::PixelFormat format, QSize size, int y, int cb, int cr)
{
    QVideoFrame frame = mappedFrame(format, size);
    if (!frame.isMapped())
        return {};
    for (int row = 0; row < size.height(); ++row) {
        uchar* line = frame.bits(0) + row * frame.bytesPerLine(0);
        if (format == QVideoFrameFormat::Format_AYUV) {
            for (int x = 0; x < size.width(); ++x) {
                const uchar pixel[4] = {255, uchar(y), uchar(cb), uchar(cr)};
                std::memcpy(line + 4 * x, pixel, 4);
            }
            continue;
        }
        std::memset(line, y, size_t(size.width()));
        std::memset(frame.bits(1) + row * frame.bytesPerLine(1), cb, size_t((size.width() + 1) / 2));
        std::memset(frame.bits(2) + row * frame.bytesPerLine(2), cr, size_t((size.width() + 1) / 2));
    }
    frame.unmap();
    return frame;
}

TEST(VideoFrameImage, TenBitAnd422And444FramesShowTheirColours)
{
    const struct {
        int y, cb, cr;
        QRgb expected;
    } colours[] = {
        {81, 90, 240, qRgb(255, 0, 0)},
        {41, 240, 110, qRgb(0, 0, 255)},
        {235, 128, 128, qRgb(255, 255, 255)},
    };
    for (const auto format : {QVideoFrameFormat::Format_P010, QVideoFrameFormat::Format_P016,
                              QVideoFrameFormat::Format_AYUV, QVideoFrameFormat::Format_YUV422P}) {
        for (const auto& c : colours) {
            const bool sixteen = format == QVideoFrameFormat::Format_P010 || format == QVideoFrameFormat::Format_P016;
            const QVideoFrame frame = sixteen ? sixteenBitFrame(format, QSize(6, 4), c.y, c.cb, c.cr)
                                              : eightBitFrame(format, QSize(6, 4), c.y, c.cb, c.cr);
            ASSERT_TRUE(frame.isValid());
            QImage image;
            ASSERT_TRUE(media::videoFrameToImage(frame, image));
            ASSERT_EQ(image.size(), QSize(6, 4));
            for (const QPoint at : {QPoint(0, 0), QPoint(5, 3)}) {
                const QRgb shown = image.pixel(at);
                EXPECT_NEAR(qRed(shown), qRed(c.expected), 6) << format;
                EXPECT_NEAR(qGreen(shown), qGreen(c.expected), 6) << format;
                EXPECT_NEAR(qBlue(shown), qBlue(c.expected), 6) << format;
            }
        }
    }
}

} // namespace
