#pragma once

#include <QPointF>
#include <QSize>
#include <QtGlobal>

#include "transitions/Frame.h"

// Pan and zoom: the slide's picture, enlarged, moves slowly along its long side
// behind the part of the screen it would fill, from the end of the transition that
// brought it to the next slide change. A wide picture moves sideways with its
// upper part in view; a tall one (a portrait, most often a person) moves up and
// ends with its top edge in view, so heads are never cut off at the end.
namespace slides {

// The fastest move: this share of the picture's size a second.
constexpr double MaxTravelPerSecond = 0.025;

// How much the picture is enlarged: by `amountPercent` (0..100), but no more
// than it can travel in `moveMs` at MaxTravelPerSecond; 1 for no move.
double panZoomScale(int amountPercent, qint64 moveMs);

class PanMove {
public:
    PanMove() = default;
    // The move across a picture of `view` enlarged by `scale`, taking `moveMs`;
    // `backwards` runs it the other way (slides alternate).
    PanMove(QSize view, double scale, qint64 moveMs, bool backwards);

    bool moves() const { return durationMs_ > 0 && enlarged_ != view_; }
    QSize view() const { return view_; }         // the part of the enlarged picture on screen
    QSize enlarged() const { return enlarged_; } // the size the picture is prepared at
    qint64 durationMs() const { return durationMs_; }
    // The top left of the view in the enlarged picture `elapsedMs` after the move
    // began; it eases in and out, and stays at the end once the move is over.
    QPointF topLeftAt(qint64 elapsedMs) const;

private:
    QSize view_, enlarged_;
    QPointF from_, to_;
    qint64 durationMs_ = 0;
};

// Copies the part of `enlarged` whose top left is `topLeft` into all of `out`,
// mixing neighbouring pixels by the fraction of a pixel along the move, so a
// slow move glides instead of stepping. Parts outside `enlarged` are clamped in.
// `out` that is part of a frame larger than the caches (`largeFrame`, or
// itself that large) is written past them and moves by whole pixels.
void drawPanned(transitions::FrameView enlarged, QPointF topLeft, transitions::Frame out, bool largeFrame = false);

} // namespace slides
