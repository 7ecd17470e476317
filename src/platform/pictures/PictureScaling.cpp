/*
 * Computes and applies the cover size described in PictureScaling.h.
 */
#include "platform/pictures/PictureScaling.h"

namespace pictures {

QSize coverSize(QSize picture, QSize target)
{
    if (picture.isEmpty() || target.isEmpty())
        return picture;
    const QSize covering = picture.scaled(target, Qt::KeepAspectRatioByExpanding);
    // Example: 4000 x 2000 with target 800 x 800 scales to 1600 x 800, smaller on both sides; if
    // either side is not smaller, there is no reduction.
    if (covering.width() >= picture.width() || covering.height() >= picture.height())
        return picture;
    return covering.expandedTo(QSize(1, 1));
}

QImage reduceToCover(const QImage& image, QSize target)
{
    const QSize reduced = coverSize(image.size(), target);
    if (reduced == image.size())
        return image;
    return image.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace pictures
