// Frames per second of every 3D scene at 1280 x 1024 with 20 pictures, on a virtual X screen
// with Mesa's software renderer, beside xscreensaver's glslideshow and discoball at the same
// size; and the time from start to the first frame with 100 pictures of 512 x 512.
// On two monitors of 1280 x 1024 (one X screen split by RandR), the frames a second of each
// monitor: one engine drawing both ("/s"), one engine a monitor in windows given to it (as under
// xscreensaver), and one glslideshow a monitor (as xscreensaver runs it).
// Every program's frames are counted alike, by the swap counter loaded into it, window by window.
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

#include <xcb/xcb.h>

#include <map>
#include <memory>

#include "project/SceneLists.h"
#include "scene3d/RunSettings.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
constexpr int kSeconds = 9; // each program runs this long; the first report is left out as warm-up

QString display;           // one monitor
QString twoMonitorDisplay; // two monitors side by side
const QRect kMonitors[] = {{0, 0, kWidth, kHeight}, {kWidth, 0, kWidth, kHeight}};
constexpr int kBenchScene = 0;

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

QProcessEnvironment environment(const QString& onDisplay = display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", onDisplay);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("LD_PRELOAD", QStringLiteral(SWAP_COUNTER));
    return env;
}

struct Run {
    QString program;
    QStringList arguments;
};

// Runs every program at once for kSeconds and gives the mean of the swap counter's reports of
// every window, each window's first report left out as warm-up.
double framesPerSecond(const QList<Run>& runs, const QString& folder, const QString& onDisplay = display)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const Run& run : runs) {
        auto& process = processes.emplace_back(std::make_unique<QProcess>());
        process->setProcessEnvironment(environment(onDisplay));
        process->setWorkingDirectory(folder);
        process->start(run.program, run.arguments);
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kSeconds * 1000)
        processes.front()->waitForFinished(int(kSeconds * 1000 - clock.elapsed()));
    QList<double> rates;
    const QRegularExpression report(QStringLiteral("swap counter: ([0-9.]+) frames per second in window (\\S+)"));
    for (const auto& process : processes) {
        process->kill();
        process->waitForFinished(5000);
        std::map<QString, int> reportsOf;
        const QString said = QString::fromLocal8Bit(process->readAllStandardError());
        for (auto match = report.globalMatch(said); match.hasNext();) {
            const auto found = match.next();
            if (reportsOf[found.captured(2)]++ > 0)
                rates << found.captured(1).toDouble();
        }
    }
    double sum = 0;
    for (double rate : rates)
        sum += rate;
    return rates.isEmpty() ? 0 : sum / rates.size();
}

double framesPerSecond(const QString& program, const QStringList& arguments, const QString& folder)
{
    return framesPerSecond({Run{program, arguments}}, folder);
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

QString glslideshow() { return QStringLiteral("/usr/libexec/xscreensaver/glslideshow"); }

QStringList windowAt(const QRect& area)
{
    return {"-window", "-geometry", QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y())};
}

// The engine full screen on one monitor, and on two: one process drawing a window on each.
void BM_EngineFullScreen(benchmark::State& state)
{
    const bool two = state.range(0) == 2;
    QTemporaryDir folder;
    layOut(folder.path(), kBenchScene, 20);
    double fps = 0;
    for (auto _ : state)
        fps = framesPerSecond({Run{QStringLiteral(ENGINE_PATH), {}}}, folder.path(), two ? twoMonitorDisplay : display);
    state.counters["fps_per_monitor"] = fps;
}

// One engine a monitor, each drawing inside a window it is given, as under xscreensaver.
void BM_EngineInGivenWindows(benchmark::State& state)
{
    QTemporaryDir folder;
    layOut(folder.path(), kBenchScene, 20);
    xcb_connection_t* x = xcb_connect(qPrintable(twoMonitorDisplay), nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    QList<Run> engines;
    for (const QRect& monitor : kMonitors) {
        const xcb_window_t window = xcb_generate_id(x);
        const std::uint32_t black = screen->black_pixel;
        xcb_create_window(x, XCB_COPY_FROM_PARENT, window, screen->root, std::int16_t(monitor.x()), std::int16_t(monitor.y()),
                          std::uint16_t(monitor.width()), std::uint16_t(monitor.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &black);
        xcb_map_window(x, window);
        engines << Run{QStringLiteral(ENGINE_PATH), {"--window-id", QString::number(window)}};
    }
    xcb_flush(x);
    double fps = 0;
    for (auto _ : state)
        fps = framesPerSecond(engines, folder.path(), twoMonitorDisplay);
    xcb_disconnect(x);
    state.counters["fps_per_monitor"] = fps;
}

// glslideshow on one monitor, and one on each of two, as xscreensaver runs it.
void BM_GlslideshowPerMonitor(benchmark::State& state)
{
    if (!QFileInfo::exists(glslideshow())) {
        state.SkipWithError("xscreensaver-gl is not installed");
        return;
    }
    const bool two = state.range(0) == 2;
    QList<Run> hacks{Run{glslideshow(), windowAt(kMonitors[0])}};
    if (two)
        hacks << Run{glslideshow(), windowAt(kMonitors[1])};
    QTemporaryDir folder;
    double fps = 0;
    for (auto _ : state)
        fps = framesPerSecond(hacks, folder.path(), two ? twoMonitorDisplay : display);
    state.counters["fps_per_monitor"] = fps;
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

// A virtual X server of `size`; its display name, empty when it does not start.
QString startServer(QProcess& server, QSize size)
{
    server.start(QStandardPaths::findExecutable("Xvfb"), {"-displayfd", "1", "-screen", "0",
                                                          QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                                                          "+extension", "RANDR", "-noreset", "-nolisten", "tcp"});
    if (!server.waitForStarted(5000))
        return {};
    while (!server.canReadLine() && server.waitForReadyRead(10000)) {
    }
    return ":" + QString::fromLatin1(server.readLine().trimmed());
}

bool splitIntoMonitors(const QString& onDisplay)
{
    const char* names[] = {"Left", "Right"};
    const char* outputs[] = {"screen", "none"};
    for (int i = 0; i < 2; ++i) {
        const QRect& r = kMonitors[i];
        QProcess xrandr;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", onDisplay);
        xrandr.setProcessEnvironment(env);
        xrandr.start("xrandr", {"--setmonitor", names[i],
                                QStringLiteral("%1/340x%2/270+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()),
                                outputs[i]});
        if (!xrandr.waitForFinished(10000) || xrandr.exitCode() != 0)
            return false;
    }
    return true;
}

} // namespace

BENCHMARK(BM_Scene)->DenseRange(0, kSceneCount - 1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_XScreenSaverHack, glslideshow, "glslideshow")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_XScreenSaverHack, discoball, "discoball")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_EngineFullScreen)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_EngineInGivenWindows)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_GlslideshowPerMonitor)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FirstFrameWith100Pictures)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // the benchmark itself shows nothing
    QGuiApplication app(argc, argv); // pictures are drawn with QPainter
    QProcess server, twoMonitorServer;
    display = startServer(server, QSize(kWidth, kHeight));
    twoMonitorDisplay = startServer(twoMonitorServer, QSize(2 * kWidth, kHeight));
    if (display.isEmpty() || twoMonitorDisplay.isEmpty() || !splitIntoMonitors(twoMonitorDisplay))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (QProcess* each : {&server, &twoMonitorServer}) {
        each->terminate();
        each->waitForFinished(5000);
    }
    return 0;
}
