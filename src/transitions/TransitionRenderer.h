#pragma once

#include <memory>

#include "transitions/Frame.h"

class QImage;

// The pixels of the 134 slide transitions. Effect numbers are those of the
// effect table (0..133); the effect size is the project's SlideEffectSize.
namespace transitions {

constexpr int EffectCount = 134;
constexpr int DefaultBlockSize = 8;
constexpr int MaxBlockSize = 256;
constexpr long long MaxFramePixels = 1LL << 26; // larger frames are refused
// Frames above 2560 x 1440 (a 4K frame is near the one-core budget of a 120 Hz
// refresh) have their rows shared among threads when the renderer is given several.
constexpr long long SplitFramePixels = 2560LL * 1440 + 1;
// Frames of this size are larger than the caches and are written past them.
constexpr long long StreamedFramePixels = SplitFramePixels;

class EffectCache;
class RowBands;

// Draws transition frames. It keeps the tables some effects need for a
// frame size (random orders, spirals) between frames, so a player keeps one
// renderer for a whole show. Not for use from several threads at once.
class TransitionRenderer {
public:
    TransitionRenderer();
    ~TransitionRenderer();
    TransitionRenderer(const TransitionRenderer&) = delete;
    TransitionRenderer& operator=(const TransitionRenderer&) = delete;

    // Draws effect `effectNumber` at `progress` into `out`: 0 is exactly the
    // old picture `from`, 1 exactly the new picture `to`, and progress is
    // clamped to 0..1. An effect number outside 0..133 draws "None".
    // `blockSize` is clamped to 1..MaxBlockSize. The three frames must be of
    // one size, and `out` must not share memory with the others; otherwise
    // nothing is drawn and the result is false.
    bool render(int effectNumber, FrameView from, FrameView to, double progress, int blockSize, Frame out);

    // The same for QImages of a 32-bit format and one size; `out` is made a new image of
    // `from`'s size and format unless it already is one.
    bool render(int effectNumber, const QImage& from, const QImage& to, double progress, int blockSize, QImage& out);

    // Frames of at least `minPixels` pixels are drawn by `threads` threads at
    // once (the caller's included), each taking a band of rows; the pixels are
    // exactly those drawn on one thread. One thread, the default, draws alone.
    void setRowThreads(int threads, long long minPixels = SplitFramePixels);
    int rowThreads() const { return rowThreads_; }

    // Frames of at least `minPixels` pixels are written past the caches; the pixels are the same.
    void setStreamedPixels(long long minPixels) { streamedPixels_ = minPixels; }

private:
    std::unique_ptr<EffectCache> cache_;
    std::unique_ptr<RowBands> bands_;
    long long splitPixels_ = SplitFramePixels;
    long long streamedPixels_ = StreamedFramePixels;
    int rowThreads_ = 1;
};

} // namespace transitions
