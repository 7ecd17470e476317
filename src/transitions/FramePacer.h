#pragma once

#include <cstdint>

namespace transitions {

constexpr double UnknownRefreshRate = 60.0; // frames a second when the screen does not say

// When the frames of one transition are drawn. The effect's clock runs from 0
// to the effect's duration; the frames after the start fall on evenly spaced
// moments of that clock, never closer than one refresh of the screen, and the
// last falls exactly at the end and shows the new picture. A frame drawn late
// shows the effect where its clock stands, skipping the frames it missed, so
// a slow frame never makes the effect run longer.
class FramePacer {
public:
    FramePacer() = default;
    // `refreshRate` in frames a second; zero, negative or unusable values mean UnknownRefreshRate.
    FramePacer(int64_t durationMs, double refreshRate);

    // Frames after the start; frame frameCount() is the new picture.
    int frameCount() const { return frames_; }
    int64_t duration() const { return duration_; }
    // The share of the effect that frame `frame` shows (0 the old picture, 1 the new).
    double progressOf(int frame) const;
    // The milliseconds after the start at which `frame` falls due.
    int64_t dueTimeOf(int frame) const;
    // The latest frame due `elapsedMs` after the start: 0 before the first, frameCount() from the end on.
    int frameDueAt(int64_t elapsedMs) const;

private:
    int64_t duration_ = 0;
    int frames_ = 1;
};

} // namespace transitions
