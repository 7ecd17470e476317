#include "transitions/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace transitions {

namespace {

constexpr double MaxRefreshRate = 1000.0; // one frame a millisecond: the clock's resolution

double usableRate(double rate)
{
    return std::isfinite(rate) && rate > 0 ? std::min(rate, MaxRefreshRate) : UnknownRefreshRate;
}

} // namespace

FramePacer::FramePacer(int64_t durationMs, double refreshRate) : duration_(std::max<int64_t>(durationMs, 0))
{
    // As many whole refreshes as fit: the spacing is one refresh or a little more, never less.
    const double refreshes = std::floor(static_cast<double>(duration_) * usableRate(refreshRate) / 1000.0);
    frames_ = static_cast<int>(std::clamp(refreshes, 1.0, static_cast<double>(std::max<int64_t>(duration_, 1))));
}

double FramePacer::progressOf(int frame) const
{
    return static_cast<double>(std::clamp(frame, 0, frames_)) / frames_;
}

int64_t FramePacer::dueTimeOf(int frame) const
{
    const int64_t f = std::clamp(frame, 0, frames_);
    return (f * duration_ + frames_ - 1) / frames_; // the first whole millisecond at or after the moment
}

int FramePacer::frameDueAt(int64_t elapsedMs) const
{
    if (elapsedMs >= duration_)
        return frames_;
    if (elapsedMs <= 0)
        return 0;
    return static_cast<int>(elapsedMs * frames_ / duration_);
}

} // namespace transitions
