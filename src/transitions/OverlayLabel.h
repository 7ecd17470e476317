#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QStringList>

// Text laid over a slide (its caption, the clock): white letters with a dark
// outline, readable on any photo, drawn once into a picture of their own and
// laid over each frame at a corner.
namespace slides {

// The lines, each `pixelHeight` device pixels high, aligned left or right
// (`alignRight`), on a transparent picture just large enough; a null picture
// when there is no text.
QImage outlinedLabel(const QStringList& lines, int pixelHeight, bool alignRight);

// Where a label of `label` size sits in `corner` of a frame of `frame` size,
// `margin` from its edges.
QRect labelPlace(QSize frame, QSize label, Qt::Corner corner, int margin);

// The text height for a frame of `frame` size: one line in `linesPerScreen` of its height.
int labelPixelHeight(QSize frame, int linesPerScreen);

} // namespace slides
