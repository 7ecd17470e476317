// Texture preparation of large photos: each 6000 x 4000 JPEG decoded at a reduced size,
// stretched over the 512 x 512 canvas and saved. Run on one core: taskset -c 0 build/bench/bench_texture_preparation
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>

#include "platform/PictureDecoders.h"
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

void PrepareLargePhotos(benchmark::State& state)
{
    QTemporaryDir dir;
    QStringList photos;
    for (int n = 0; n < 4; ++n) // four different photos, used in turn for the hundred entries
        photos << writePhoto(dir.path(), n);
    QDir().mkpath(dir.filePath("temp_photos"));
    QImage canvas = textures::freshCanvas();
    for (auto _ : state) {
        for (int i = 0; i < kPhotos; ++i) {
            const QString error = textures::prepareEntry(canvas, photos[i % photos.size()], 0,
                                                         dir.filePath("temp_photos/") + textures::preparedFileName(i + 1));
            if (!error.isEmpty())
                state.SkipWithError(error.toStdString().c_str());
        }
    }
    state.counters["seconds_per_picture"] = benchmark::Counter(double(state.iterations()) * kPhotos,
                                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["photo_megabytes"] = double(QFileInfo(photos[0]).size()) / 1e6;
}
BENCHMARK(PrepareLargePhotos)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
