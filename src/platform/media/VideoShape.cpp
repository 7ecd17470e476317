/*
 * Works out how a decoded frame is shown. displaySize stretches the width by the sample aspect
 * ratio and swaps the sides for quarter turns. fittedRect centres that shape in a widget area, and
 * frameToTarget builds the painter transform that draws the unturned frame into the fitted
 * rectangle. rotationOfOrientationTag turns a tag string into the degrees the other functions
 * take.
 */
#include "platform/media/VideoShape.h"

#include <QByteArray>

namespace media {

QSize VideoShape::displaySize() const
{
    if (frameSize.isEmpty())
        return {};
    QSize shown = frameSize;
    if (sampleAspectNum > 0 && sampleAspectDen > 0 && sampleAspectNum != sampleAspectDen)
        shown.setWidth(int(qRound64(double(frameSize.width()) * sampleAspectNum / sampleAspectDen)));
    return rotation == 90 || rotation == 270 ? shown.transposed() : shown;
}

int rotationOfOrientationTag(const char* orientation)
{
    if (!orientation)
        return 0;
    for (const int degrees : {90, 180, 270}) {
        const QByteArray turned = "rotate-" + QByteArray::number(degrees);
        const QByteArray flipped = "flip-rotate-" + QByteArray::number(degrees);
        if (turned == orientation || flipped == orientation)
            return degrees;
    }
    return 0;
}

QRect fittedRect(QSize shape, const QRect& area)
{
    if (shape.isEmpty() || area.isEmpty())
        return area;
    const QSize fitted = shape.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.topLeft() + QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2),
                 fitted);
}

QTransform frameToTarget(QSize frameSize, int rotation, const QRect& target)
{
    const bool sideways = rotation == 90 || rotation == 270;
    // The frame is drawn unturned in this size, then turned. For 90 degrees into a 200 x 100
    // target, the frame is scaled to 100 x 200 and moved so its centre sits at the origin. It is
    // then turned and moved to the target's centre.
    const QSizeF unturned = sideways ? QSizeF(target.height(), target.width()) : QSizeF(target.size());
    QTransform transform;
    transform.translate(target.x() + target.width() / 2.0, target.y() + target.height() / 2.0);
    transform.rotate(rotation);
    transform.translate(-unturned.width() / 2.0, -unturned.height() / 2.0);
    transform.scale(unturned.width() / frameSize.width(), unturned.height() / frameSize.height());
    return transform;
}

} // namespace media
