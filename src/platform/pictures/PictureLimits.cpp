#include "platform/pictures/PictureLimits.h"

namespace pictures {

QString checkDimensions(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return QStringLiteral("the picture declares an empty size (%1 x %2 pixels)").arg(width).arg(height);
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return QStringLiteral("the picture declares %1 x %2 pixels, more than the limit of %3 pixels a side "
                              "and %4 megapixels")
            .arg(width)
            .arg(height)
            .arg(kMaxSide)
            .arg(kMaxPixels / (1024 * 1024));
    return {};
}

QImage allocatePicture(qint64 width, qint64 height, QImage::Format format, QString* error)
{
    const QString refusal = checkDimensions(width, height);
    if (!refusal.isEmpty()) {
        *error = refusal;
        return {};
    }
    QImage image(int(width), int(height), format);
    if (image.isNull())
        *error = QStringLiteral("not enough memory for a picture of %1 x %2 pixels").arg(width).arg(height);
    return image;
}

} // namespace pictures
