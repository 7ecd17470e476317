#pragma once

#include <QPoint>

#include <optional>

// What a person's input means to a running saver: a key, a mouse button or a mouse move of
// more than a few pixels ends it; with the camera option the space bar changes the view.
class InputPolicy {
public:
    enum class Action { None, End, ChangeView };

    static constexpr int kMoveTolerance = 5; // pixels the pointer may drift before it counts

    explicit InputPolicy(bool cameraChange) : cameraChange_(cameraChange) {}

    Action key(int qtKey, bool autoRepeat) const;
    Action button() const { return Action::End; }
    // Where the pointer rests now, in screen coordinates, as the X server tells it.
    void restAt(QPoint position) { rest_ = position; }
    // Pointer positions in screen coordinates; without a known resting place the first one seen is it.
    Action pointerAt(QPoint position);

private:
    bool cameraChange_;
    std::optional<QPoint> rest_;
};
