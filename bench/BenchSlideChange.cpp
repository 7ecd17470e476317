// From the slide tick to the first transition frame on screen, for a
// 6000 x 4000 photo shown on a 1920 x 1080 screen, with the next slide decoded
// ahead and without; and the peak memory of a long show of such photos.
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "transitions/TransitionPicture.h"
#include "saver/players/SlidePrefetch.h"

namespace {

const QSize kScreen(1920, 1080);

// A photo-like picture: smooth colour fields with fine noise, so JPEG decoding costs what a photo costs.
QString makePhoto(const QTemporaryDir& dir, int number)
{
    const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(number));
    QImage image(6000, 4000, QImage::Format_RGB32);
    QRandomGenerator random(number);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random.bounded(24));
            row[x] = qRgb((x / 24 + noise + number * 40) & 0xFF, (y / 16 + noise) & 0xFF, ((x + y) / 40 + noise) & 0xFF);
        }
    }
    image.save(path, "JPEG", 90);
    return path;
}

struct Photos {
    QTemporaryDir dir;
    QStringList paths;
    Photos()
    {
        for (int i = 0; i < 4; ++i)
            paths << makePhoto(dir, i);
    }
};

Photos& photos()
{
    static Photos p;
    return p;
}

// One slide change as the tick makes it: the picture taken (decoded now, or
// ready from the prefetch), handed to the control, and its first frame painted.
void slideChange(benchmark::State& state, bool prefetch)
{
    photos(); // made once, outside the timing
    TransitionPicture picture;
    picture.resize(kScreen);
    picture.setEffectSpeed(1500);
    picture.show();
    SlidePrefetch slides;
    int index = 0;
    for (auto _ : state) {
        const QString path = photos().paths[index++ % photos().paths.size()];
        if (prefetch) {
            state.PauseTiming(); // the interval between two ticks: the decode happens then
            slides.prepare(path, {kScreen});
            while (!slides.decodeFinished())
                QThread::msleep(1);
            state.ResumeTiming();
        }
        picture.setPicture(slides.take(path, {kScreen}).picture);
        picture.repaint();
        state.PauseTiming();
        picture.finishTransition();
        state.ResumeTiming();
    }
}

void BM_SlideChangeWithPrefetch(benchmark::State& state) { slideChange(state, true); }
void BM_SlideChangeWithoutPrefetch(benchmark::State& state) { slideChange(state, false); }

BENCHMARK(BM_SlideChangeWithPrefetch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(12)->Repetitions(3);
BENCHMARK(BM_SlideChangeWithoutPrefetch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(12)->Repetitions(3);

// A show of 1,000 slides of such photos: what is held must not grow with the list.
void BM_ThousandSlideShowPeakMemory(benchmark::State& state)
{
    photos();
    TransitionPicture picture;
    picture.resize(kScreen);
    picture.show();
    SlidePrefetch slides;
    const int count = int(state.range(0));
    for (auto _ : state) {
        slides.prepare(photos().paths[0], {kScreen});
        for (int i = 0; i < count; ++i) {
            const QString& path = photos().paths[i % photos().paths.size()];
            picture.setPicture(slides.take(path, {kScreen}).picture);
            picture.repaint();
            picture.finishTransition();
            slides.prepare(photos().paths[(i + 1) % photos().paths.size()], {kScreen});
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_ThousandSlideShowPeakMemory)->Arg(1000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
