/*
 * Shares a row-drawing callback among the caller's thread and kept worker threads. draw publishes
 * the job under the mutex, raises the generation and wakes the workers, draws band 0 itself, then
 * waits until pending_ falls to zero. Each worker takes its band, draws it unlocked and counts
 * down pending_. The destructor sets stopping_ and joins every worker.
 */
#include "transitions/RowBands.h"

#include <algorithm>

namespace transitions {

RowBands::RowBands(int threads)
{
    // Starts at 1 because band 0 belongs to the caller; a count below 1 gives no workers.
    for (int i = 1; i < std::max(threads, 1); ++i)
        workers_.emplace_back([this, i] { work(i); });
}

RowBands::~RowBands()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    started_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

std::pair<int, int> RowBands::band(int rows, int index, int count)
{
    // Widened so rows * index cannot overflow; 100 rows in 3 bands give [0,33), [33,66), [66,100).
    const long long r = rows;
    return {static_cast<int>(r * index / count), static_cast<int>(r * (index + 1) / count)};
}

void RowBands::draw(int rows, const DrawBand& drawBand)
{
    if (workers_.empty()) {
        drawBand(0, rows);
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        job_ = &drawBand;
        rows_ = rows;
        pending_ = static_cast<int>(workers_.size());
        // A new generation lets each worker take exactly one band per call, even after a spurious
        // or late wake-up.
        ++generation_;
    }
    started_.notify_all();
    const auto [first, end] = band(rows, 0, threads());
    drawBand(first, end);
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return pending_ == 0; });
    // Every worker has finished with drawBand here, so the pointer to the caller's callback can be
    // dropped.
    job_ = nullptr;
}

void RowBands::work(int index)
{
    unsigned long seen = 0;
    for (;;) {
        std::unique_lock lock(mutex_);
        started_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_)
            return;
        seen = generation_;
        const DrawBand& drawBand = *job_;
        const auto [first, end] = band(rows_, index, threads());
        // Unlocked while drawing so the bands run in parallel.
        lock.unlock();
        drawBand(first, end);
        lock.lock();
        if (--pending_ == 0)
            finished_.notify_one();
    }
}

} // namespace transitions
