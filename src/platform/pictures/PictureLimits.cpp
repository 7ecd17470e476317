/*
 * Turns declared picture dimensions into a refusal text, empty when they are allowed, and
 * allocates a picture only once that check passes; callers treat an empty text as success.
 */
#include "platform/pictures/PictureLimits.h"

namespace pictures {

QString exceededLimit(qint64 width, qint64 height)
{
    if (width > kMaxSide || height > kMaxSide)
        return QStringLiteral("more than the limit of %1 pixels a side").arg(kMaxSide);
    // Example: 30000 x 20000 passes the side test, but its 600000000 pixels exceed 512 x 1024 x
    // 1024, so the megapixel text is returned.
    if (width * height > kMaxPixels)
        return QStringLiteral("more than the limit of %1 megapixels").arg(kMaxPixels / (1024 * 1024));
    return {};
}

QString checkDimensions(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return QStringLiteral("the picture declares an empty size (%1 x %2 pixels)").arg(width).arg(height);
    const QString exceeded = exceededLimit(width, height);
    if (!exceeded.isEmpty())
        return QStringLiteral("the picture declares %1 x %2 pixels, %3").arg(width).arg(height).arg(exceeded);
    return {};
}

QImage allocatePicture(qint64 width, qint64 height, QImage::Format format, QString* error)
{
    const QString refusal = checkDimensions(width, height);
    if (!refusal.isEmpty()) {
        *error = refusal;
        return {};
    }
    // Both sides are at most kMaxSide here, so the int casts keep their values.
    QImage image(int(width), int(height), format);
    if (image.isNull())
        *error = QStringLiteral("not enough memory for a picture of %1 x %2 pixels").arg(width).arg(height);
    return image;
}

} // namespace pictures
