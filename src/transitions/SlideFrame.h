#pragma once

#include <cstdint>

#include <QPointF>
#include <QRect>
#include <QSize>

#include "transitions/Frame.h"

// Where a slide's picture shows on the screen, and the frame of a slide that moves.
namespace slides {

// The place of a picture of size `picture` on a screen of size `screen`: the
// whole screen when stretched; otherwise centred, reduced to fit where it is
// larger, never enlarged.
QRect shownRect(QSize picture, QSize screen, bool stretch);

// Whether a picture shown at `shown` leaves more than a sliver of `screen` bare.
bool leavesBars(QRect shown, QSize screen);

// One frame of a slide under pan and zoom: `out` carries `backdrop` (or
// `colour` where there is none) outside `at`, and inside it the part of
// `enlarged` whose top left is `topLeft`.
void composeMovingSlide(transitions::FrameView backdrop, uint32_t colour, transitions::FrameView enlarged,
                        QPointF topLeft, QRect at, transitions::Frame out);

} // namespace slides
