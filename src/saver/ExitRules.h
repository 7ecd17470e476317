#pragma once

#include <cstdlib>

#include <QPoint>

// When a mouse move ends a full-screen show.
namespace exitrules {

// The slide show ends on a move of more than 2 pixels in x or in y between two mouse events.
constexpr int SlideShowMoveLimit = 2;

inline bool movedBeyond(QPoint previous, QPoint now, int limit)
{
    return std::abs(now.x() - previous.x()) > limit || std::abs(now.y() - previous.y()) > limit;
}

} // namespace exitrules
