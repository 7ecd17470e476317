// Texture preparation of large photos: each 6000 x 4000 JPEG decoded at a reduced size,
// stretched over the 512 x 512 canvas and saved, 100 entries. "OneByOne" prepares one entry
// after the other on the calling thread; "Queued" is prepareAll, which decodes ahead on a
// pool of one worker a core. Run: build/bench/bench_texture_preparation (the one-core figure
// of the old schedule: taskset -c 0 ... --benchmark_filter=OneByOne).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>

#include <sys/resource.h>

#include "platform/PictureDecoders.h"
#include "scene3d/PictureQueue.h"
#include "scene3d/TexturePreparation.h"

namespace {

constexpr int kPhotos = 100;

// A photo-like 6000 x 4000 picture: gradients and detail, so the JPEG is of a photo's size.
QString writePhoto(const QString& folder, int n)
{
    QImage photo(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient ground(0, 0, 6000, 4000);
    ground.setColorAt(0, QColor::fromHsv((n * 37) % 360, 160, 220));
    ground.setColorAt(1, QColor::fromHsv((n * 37 + 120) % 360, 200, 90));
    painter.fillRect(photo.rect(), ground);
    for (int i = 0; i < 400; ++i) {
        painter.setPen(QColor::fromHsv((i * 13 + n) % 360, 200, 200));
        painter.drawLine((i * 97) % 6000, (i * 53) % 4000, (i * 31) % 6000, (i * 71) % 4000);
    }
    painter.end();
    // Grain over everything, so the file is as large as a camera's (some megabytes).
    quint32 seed = 2166136261u + n;
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 27) - 16;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + grain, 255), qBound(0, qGreen(c) + grain, 255), qBound(0, qBlue(c) + grain, 255));
        }
    }
    const QString path = folder + QStringLiteral("/photo%1.jpg").arg(n);
    photo.save(path, "JPEG", 90);
    return path;
}

struct Photos {
    QTemporaryDir dir;
    QStringList entries; // four different photos, used in turn for the hundred entries

    Photos()
    {
        QStringList photos;
        for (int n = 0; n < 4; ++n)
            photos << writePhoto(dir.path(), n);
        for (int i = 0; i < kPhotos; ++i)
            entries << photos[i % photos.size()];
        QDir().mkpath(folder());
    }
    QString folder() const { return dir.filePath("temp_photos"); }
};

Photos& photos()
{
    static Photos made;
    return made;
}

double processSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

void report(benchmark::State& state, double cpuSeconds)
{
    const double pictures = double(state.iterations()) * kPhotos;
    state.counters["seconds_per_picture"] =
        benchmark::Counter(pictures, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cpu_seconds_per_picture"] = cpuSeconds / pictures; // every thread of the process
    state.counters["photo_megabytes"] = double(QFileInfo(photos().entries[0]).size()) / 1e6;
}

void OneByOne(benchmark::State& state)
{
    Photos& in = photos();
    QImage canvas = textures::freshCanvas();
    const double cpuStart = processSeconds();
    for (auto _ : state) {
        for (int i = 0; i < kPhotos; ++i) {
            const QString error = textures::prepareEntry(canvas, in.entries[i], 0,
                                                         in.folder() + u'/' + textures::preparedFileName(i + 1));
            if (!error.isEmpty())
                state.SkipWithError(error.toStdString().c_str());
        }
    }
    report(state, processSeconds() - cpuStart);
}
BENCHMARK(OneByOne)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void Queued(benchmark::State& state)
{
    Photos& in = photos();
    QImage canvas = textures::freshCanvas();
    const double cpuStart = processSeconds();
    for (auto _ : state) {
        const QString error = textures::prepareAll(canvas, in.entries, 0, in.folder());
        if (!error.isEmpty())
            state.SkipWithError(error.toStdString().c_str());
    }
    report(state, processSeconds() - cpuStart);
    state.counters["workers"] = textures::PictureQueue::defaultWorkers();
}
BENCHMARK(Queued)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    platform::registerPictureDecoders();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
