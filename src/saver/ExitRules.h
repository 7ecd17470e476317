#pragma once

#include <cstdlib>

#include <QPoint>

// When a mouse move ends a full-screen show.
namespace exitrules {

// The slide show ends on a move of more than 2 pixels in x or in y between two mouse events.
constexpr int SlideShowMoveLimit = 2;
// The Flash and video watches end on the cursor 16 pixels or more away from where it was at
// show, in x or in y: more than 15.
constexpr int WatchMoveLimit = 15;

inline bool movedBeyond(QPoint previous, QPoint now, int limit)
{
    return std::abs(now.x() - previous.x()) > limit || std::abs(now.y() - previous.y()) > limit;
}

} // namespace exitrules
