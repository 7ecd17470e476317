/*
 * Maps keys and pointer positions to saver actions.
 */
#include "InputPolicy.h"

#include <Qt>

InputPolicy::Action InputPolicy::key(int qtKey, bool autoRepeat) const
{
    if (qtKey == Qt::Key_Space && cameraChange_)
        return autoRepeat ? Action::None : Action::ChangeView;
    return Action::End;
}

InputPolicy::Action InputPolicy::pointerAt(QPoint position)
{
    if (!rest_) {
        rest_ = position;
        return Action::None;
    }
    const QPoint moved = position - *rest_;
    // Moves are measured from the rest point, which small moves never update, so drift adds up:
    // (3,3) totals 6 > 5 and ends the show, while (2,3) totals 5 and does not.
    return moved.manhattanLength() > kMoveTolerance ? Action::End : Action::None;
}
