// Time of one transition frame at 1920x1080, half way, default effect size,
// for each of the 134 effects. Run by hand from a Release build:
//   build/bench/bench_transitions [--benchmark_filter=Wipe]
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "transitions/EffectTable.h"
#include "transitions/TransitionRenderer.h"

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;

struct Pictures {
    std::vector<uint32_t> from, to, out;

    Pictures() : from(Width * Height), to(Width * Height), out(Width * Height)
    {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const auto i = static_cast<size_t>(y * Width + x);
                from[i] = 0xFF000000u | static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8);
                to[i] = 0xFF000000u | static_cast<uint32_t>((y & 0xFF) << 16 | (x & 0xFF));
            }
    }
};

void renderFrame(benchmark::State& state, int effectNumber)
{
    static Pictures pictures;
    static transitions::TransitionRenderer renderer;
    const transitions::FrameView from{pictures.from.data(), Width, Height, Width};
    const transitions::FrameView to{pictures.to.data(), Width, Height, Width};
    const transitions::Frame out{pictures.out.data(), Width, Height, Width};
    // The first frame of a size makes the effect's tables; a show pays that once.
    renderer.render(effectNumber, from, to, 0.5, transitions::DefaultBlockSize, out);
    for (auto _ : state) {
        renderer.render(effectNumber, from, to, 0.5, transitions::DefaultBlockSize, out);
        benchmark::DoNotOptimize(pictures.out.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (int number = 0; number < transitions::EffectCount; ++number) {
        const int row = effects::rowOfEffectNumber(number);
        const std::string name = std::to_string(number) + " " + effects::rows()[static_cast<size_t>(row)].name;
        benchmark::RegisterBenchmark(name.c_str(), renderFrame, number)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
