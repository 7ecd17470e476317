#pragma once

#include <QPoint>

#include "saver/ExitRules.h"

// The cursor watch of the video saver and of the video test window: the
// polled cursor against one fixed start position, not against the previous
// poll, so a slow drift adds up.
class CursorWatch {
public:
    void start(QPoint position) { start_ = position; }
    QPoint startPosition() const { return start_; }
    bool movedAway(QPoint now) const { return exitrules::movedBeyond(start_, now, exitrules::WatchMoveLimit); }

private:
    QPoint start_;
};
