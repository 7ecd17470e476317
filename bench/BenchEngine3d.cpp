// Frames per second of every 3D scene at 1280 x 1024 with 20 pictures, on a virtual X screen
// with Mesa's software renderer, beside xscreensaver's glslideshow and discoball at the same
// size; and the time from start to the first frame with 100 pictures of 512 x 512.
// Every program's frames are counted alike, by the swap counter loaded into it.
//
//   build/bench/bench_engine3d [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "project/SceneLists.h"
#include "scene3d/RunSettings.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
constexpr int kSeconds = 9; // each program runs this long; the first report is left out as warm-up

QString display;

QImage benchPicture(int number)
{
    QImage image(512, 512, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 512, 512);
    fill.setColorAt(0, QColor::fromHsv(number * 37 % 360, 200, 230));
    fill.setColorAt(1, QColor::fromHsv(number * 71 % 360, 220, 120));
    painter.fillRect(image.rect(), fill);
    painter.setPen(QPen(Qt::white, 12));
    painter.drawEllipse(QPoint(256, 256), 40 + number % 5 * 40, 40 + number % 7 * 30);
    return image;
}

void layOut(const QString& folder, int scene, int pictures)
{
    QDir(folder).mkpath("temp_photos");
    writeRunSettings(QDir(folder).filePath(kRunSettingsFileName), RunSettings{kWidth, kHeight, 0, false, "30", scene, pictures});
    for (int number = 1; number <= pictures; ++number)
        benchPicture(number).save(QDir(folder).filePath(QStringLiteral("temp_photos/%1.jpg").arg(number)), "JPG", 90);
}

QProcessEnvironment environment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("LD_PRELOAD", QStringLiteral(SWAP_COUNTER));
    return env;
}

// Runs `program` for kSeconds and gives the mean of the swap counter's reports after the first.
double framesPerSecond(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.waitForFinished(kSeconds * 1000);
    process.kill();
    process.waitForFinished(5000);
    const QString said = QString::fromLocal8Bit(process.readAllStandardError());
    QList<double> rates;
    const QRegularExpression report(QStringLiteral("swap counter: ([0-9.]+) frames per second"));
    for (auto match = report.globalMatch(said); match.hasNext();)
        rates << match.next().captured(1).toDouble();
    if (rates.size() > 1)
        rates.removeFirst();
    double sum = 0;
    for (double rate : rates)
        sum += rate;
    return rates.isEmpty() ? 0 : sum / rates.size();
}

void BM_Scene(benchmark::State& state)
{
    const int scene = int(state.range(0));
    QTemporaryDir folder;
    layOut(folder.path(), scene, 20);
    double fps = 0;
    for (auto _ : state)
        fps = framesPerSecond(QStringLiteral(ENGINE_PATH), {}, folder.path());
    state.SetLabel(sceneNames()[scene].toStdString());
    state.counters["fps"] = fps;
}

void BM_XScreenSaverHack(benchmark::State& state, const char* hack)
{
    const QString path = QStringLiteral("/usr/libexec/xscreensaver/") + QLatin1String(hack);
    if (!QFileInfo::exists(path)) {
        state.SkipWithError("xscreensaver-gl is not installed");
        return;
    }
    QTemporaryDir folder;
    double fps = 0;
    for (auto _ : state)
        fps = framesPerSecond(path, {"-window", "-geometry", QStringLiteral("%1x%2+0+0").arg(kWidth).arg(kHeight)}, folder.path());
    state.counters["fps"] = fps;
}

void BM_FirstFrameWith100Pictures(benchmark::State& state)
{
    QTemporaryDir folder;
    layOut(folder.path(), 0, 100);
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(folder.path());
        QElapsedTimer clock;
        clock.start();
        process.start(QStringLiteral(ENGINE_PATH), {"--fps"});
        QByteArray said;
        while (!said.contains("first frame drawn") && clock.elapsed() < 60000) {
            process.waitForReadyRead(20);
            said += process.readAllStandardError();
        }
        state.SetIterationTime(clock.elapsed() / 1000.0);
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

BENCHMARK(BM_Scene)->DenseRange(0, kSceneCount - 1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_XScreenSaverHack, glslideshow, "glslideshow")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_XScreenSaverHack, discoball, "discoball")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FirstFrameWith100Pictures)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the benchmark itself shows nothing
    QGuiApplication app(argc, argv); // pictures are drawn with QPainter
    QProcess server;
    server.start(QStandardPaths::findExecutable("Xvfb"),
                 {"-displayfd", "1", "-screen", "0", QStringLiteral("%1x%2x24").arg(kWidth).arg(kHeight), "-noreset", "-nolisten", "tcp"});
    if (!server.waitForStarted(5000))
        return 1;
    while (!server.canReadLine() && server.waitForReadyRead(10000)) {
    }
    display = ":" + QString::fromLatin1(server.readLine().trimmed());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.terminate();
    server.waitForFinished(5000);
    return 0;
}
