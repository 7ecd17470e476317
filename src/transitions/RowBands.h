#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace transitions {

// Shares the rows of a frame among threads: the rows are cut into one band
// for each thread, the calling thread draws the first band and kept worker
// threads the others, and the call returns when every band is drawn.
class RowBands {
public:
    using DrawBand = std::function<void(int firstRow, int endRow)>;

    explicit RowBands(int threads); // the caller's thread included; at least 1
    ~RowBands();
    RowBands(const RowBands&) = delete;
    RowBands& operator=(const RowBands&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }
    void draw(int rows, const DrawBand& drawBand);

    // Band `index` of `count` over `rows` rows: [first, end).
    static std::pair<int, int> band(int rows, int index, int count);

private:
    void work(int index);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable started_, finished_;
    const DrawBand* job_ = nullptr;
    int rows_ = 0;
    unsigned long generation_ = 0;
    int pending_ = 0;
    bool stopping_ = false;
};

} // namespace transitions
