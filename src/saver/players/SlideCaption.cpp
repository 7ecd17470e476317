/*
 * Builds the text laid over slides: the caption from the photo's date and file name, the clock's
 * time and date in the locale's formats, and the corner the clock takes at a given moment.
 */
#include "saver/players/SlideCaption.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace slideshow {

QStringList captionLines(CaptionText caption, const QString& path, const QDateTime& taken, const QLocale& locale)
{
    QStringList lines;
    const bool date = caption == CaptionText::Date || caption == CaptionText::DateAndName;
    const bool name = caption == CaptionText::Name || caption == CaptionText::DateAndName;
    // A photo with no valid date adds no date line, so the caption may be empty.
    if (date && taken.isValid())
        lines << locale.toString(taken.date(), QLocale::LongFormat);
    if (name && !path.isEmpty())
        lines << QFileInfo(path).fileName();
    return lines;
}

QStringList clockLines(ClockFace face, const QDateTime& now, const QLocale& locale)
{
    QStringList lines;
    if (face == ClockFace::None)
        return lines;
    // Some locales' short format keeps the seconds; a clock that changes once a minute shows none.
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(QRegularExpression(QStringLiteral("[:.]ss")));
    lines << locale.toString(now.time(), format);
    if (face == ClockFace::TimeAndDate)
        lines << locale.toString(now.date(), QLocale::LongFormat);
    return lines;
}

Qt::Corner clockCorner(const QDateTime& now)
{
    static constexpr Qt::Corner corners[] = {Qt::TopRightCorner, Qt::TopLeftCorner, Qt::BottomRightCorner};
    // With ClockMoveMinutes at 3, steps counts 180-second periods since the epoch; at 360 seconds
    // steps is 2, giving the bottom-right corner.
    const qint64 steps = now.toSecsSinceEpoch() / (60 * ClockMoveMinutes);
    return corners[steps % 3];
}

} // namespace slideshow
