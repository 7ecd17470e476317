// Time of one transition frame, half way, default effect size, for each of the
// 134 effects: at 1920x1080 and at 3840x2160 on one core, and at 3840x2160
// with the rows shared among the machine's cores (wall time). Run by hand
// from a Release build:
//   build/bench/bench_transitions [--benchmark_filter=4K/1core]
// On a busy machine the CPU time of the one-core runs is the figure to read.
// Beside them, a frame of a slide under pan and zoom (a landscape photo filling
// the screen; a portrait photo over its blurred backdrop), drawn between two
// transitions at the display's rate, and the backdrop's making, once a slide.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QImage>

#include "transitions/BlurredBackdrop.h"
#include "transitions/EffectTable.h"
#include "transitions/PanZoom.h"
#include "transitions/SlideFrame.h"
#include "transitions/TransitionRenderer.h"

namespace {

struct Size {
    const char* name;
    int width, height;
};
constexpr Size FullHd{"1080p", 1920, 1080};
constexpr Size Uhd{"4K", 3840, 2160};

struct Pictures {
    int width, height;
    std::vector<uint32_t> from, to, out;

    Pictures(int w, int h) : width(w), height(h), from(size_t(w) * h), to(size_t(w) * h), out(size_t(w) * h)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto i = static_cast<size_t>(y) * w + x;
                from[i] = 0xFF000000u | static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8);
                to[i] = 0xFF000000u | static_cast<uint32_t>((y & 0xFF) << 16 | (x & 0xFF));
            }
    }
};

Pictures& picturesOf(const Size& size)
{
    static std::map<int, std::unique_ptr<Pictures>> made;
    auto& pictures = made[size.width];
    if (!pictures)
        pictures = std::make_unique<Pictures>(size.width, size.height);
    return *pictures;
}

transitions::TransitionRenderer& rendererWith(int threads)
{
    static std::map<int, std::unique_ptr<transitions::TransitionRenderer>> made;
    auto& renderer = made[threads];
    if (!renderer) {
        renderer = std::make_unique<transitions::TransitionRenderer>();
        renderer->setRowThreads(threads);
    }
    return *renderer;
}

void renderFrame(benchmark::State& state, Size size, int threads, int effectNumber)
{
    Pictures& pictures = picturesOf(size);
    transitions::TransitionRenderer& renderer = rendererWith(threads);
    const transitions::FrameView from{pictures.from.data(), pictures.width, pictures.height, pictures.width};
    const transitions::FrameView to{pictures.to.data(), pictures.width, pictures.height, pictures.width};
    const transitions::Frame out{pictures.out.data(), pictures.width, pictures.height, pictures.width};
    // The first frame of a size makes the effect's tables; a show pays that once.
    renderer.render(effectNumber, from, to, 0.5, transitions::DefaultBlockSize, out);
    for (auto _ : state) {
        renderer.render(effectNumber, from, to, 0.5, transitions::DefaultBlockSize, out);
        benchmark::DoNotOptimize(pictures.out.data());
        benchmark::ClobberMemory();
    }
}

void registerAll(Size size, int threads)
{
    for (int number = 0; number < transitions::EffectCount; ++number) {
        const int row = effects::rowOfEffectNumber(number);
        const std::string name = std::string(size.name) + "/" + std::to_string(threads) + "core/"
            + std::to_string(number) + " " + effects::rows()[static_cast<size_t>(row)].name;
        auto* bench = benchmark::RegisterBenchmark(name.c_str(), renderFrame, size, threads, number);
        bench->Unit(benchmark::kMillisecond);
        if (threads > 1)
            bench->UseRealTime();
    }
}

QImage photoOf(QSize size)
{
    QImage photo(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(photo.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = 0xFF000000u | uint32_t((x * 7) & 0xFF) << 16 | uint32_t((y * 5) & 0xFF) << 8 | uint32_t((x + y) & 0xFF);
    }
    return photo;
}

// One frame of a moving slide, a third of the way through an eight-second move
// (a fraction of a pixel, so neighbours are mixed as in most frames).
void movingSlideFrame(benchmark::State& state, Size size, bool portrait)
{
    const QSize screen(size.width, size.height);
    const QSize photoSize = portrait ? QSize(size.height * 3 / 4, size.height) : screen;
    const QRect at = slides::shownRect(photoSize, screen, false);
    const slides::PanMove move(at.size(), slides::panZoomScale(15, 8000), 8000, false);
    const QImage enlarged = photoOf(move.enlarged());
    const QImage backdrop = portrait ? slides::blurredBackdrop(enlarged, screen) : QImage();
    Pictures& pictures = picturesOf(size);
    const transitions::Frame out{pictures.out.data(), pictures.width, pictures.height, pictures.width};
    const QPointF topLeft = move.topLeftAt(2667) + QPointF(0.37, 0);
    for (auto _ : state) {
        slides::composeMovingSlide(transitions::viewOf(backdrop), 0xFF000000u, transitions::viewOf(enlarged), topLeft,
                                   at, out);
        benchmark::DoNotOptimize(pictures.out.data());
        benchmark::ClobberMemory();
    }
}

// The blurred backdrop of a 12-megapixel portrait photo, made once a slide off the window's thread.
void makeBackdrop(benchmark::State& state, Size size)
{
    const QImage photo = photoOf(QSize(3024, 4032));
    for (auto _ : state)
        benchmark::DoNotOptimize(slides::blurredBackdrop(photo, QSize(size.width, size.height)));
}

void registerSlideFrames()
{
    for (const Size& size : {FullHd, Uhd}) {
        const std::string prefix = std::string(size.name) + "/1core/";
        benchmark::RegisterBenchmark((prefix + "pan and zoom, landscape").c_str(), movingSlideFrame, size, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((prefix + "pan and zoom, portrait over blurred backdrop").c_str(), movingSlideFrame,
                                     size, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((prefix + "blurred backdrop of a 12 MP photo").c_str(), makeBackdrop, size)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int cores = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    registerAll(FullHd, 1);
    registerAll(Uhd, 1);
    registerAll(Uhd, cores);
    registerSlideFrames();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
