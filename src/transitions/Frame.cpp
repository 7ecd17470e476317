/*
 * Exposes the pixel buffer of a 32-bit QImage as a Frame or FrameView, with stride in pixels taken
 * from bytesPerLine / 4; any other format, or a null image, gives an empty frame.
 */
#include "transitions/Frame.h"

#include <QImage>

namespace transitions {

namespace {

bool hasWholePixels(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return !image.isNull();
    default:
        return false;
    }
}

} // namespace

FrameView viewOf(const QImage& image)
{
    if (!hasWholePixels(image))
        return {};
    return {reinterpret_cast<const uint32_t*>(image.constBits()), image.width(), image.height(),
            static_cast<int>(image.bytesPerLine() / 4)};
}

Frame frameOf(QImage& image)
{
    if (!hasWholePixels(image))
        return {};
    // bits() on a non-const image gives writable data, detaching it from shared copies.
    return {reinterpret_cast<uint32_t*>(image.bits()), image.width(), image.height(),
            static_cast<int>(image.bytesPerLine() / 4)};
}

} // namespace transitions
