#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include "project/ShowOptions.h"

// The words laid over a slide show: the slide's caption and the clock, in the
// local formats, and the corners they take.
namespace slideshow {

// The caption sits in this corner; the clock moves among the other three.
constexpr Qt::Corner CaptionCorner = Qt::BottomLeftCorner;
// The clock moves on to the next corner this often, so that it does not burn in.
constexpr int ClockMoveMinutes = 3;

// The caption of the slide at `path`, as the option asks: the date the photo
// was taken (none where `taken` is invalid) and the file name, one a line.
QStringList captionLines(CaptionText caption, const QString& path, const QDateTime& taken, const QLocale& locale);

// The clock's lines at `now`: the time, and the date below it where asked.
QStringList clockLines(ClockFace face, const QDateTime& now, const QLocale& locale);

// The clock's corner at `now`: it takes the next one every ClockMoveMinutes.
Qt::Corner clockCorner(const QDateTime& now);

} // namespace slideshow
