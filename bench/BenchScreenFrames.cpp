// What reaches the screen while the published saver plays a slide show: the
// real program runs in saver mode ("/s") on a virtual X server of 1920 x 1080
// and of 3840 x 2160, from a staged saver folder made the way publishing makes
// it, and is watched from outside:
//   - frames delivered: the X DAMAGE extension reports every drawing the
//     saver's window makes on the screen; one report (all its rectangles) is
//     one frame, stamped with the server's time. Frames closer than 250 ms
//     belong to one transition; frames a second and the worst gap between
//     frames are taken inside transitions only.
//   - CPU share: the process's user and system time (/proc/PID/stat) over
//     the measured part of the show, as a share of one core; the X server's
//     beside it (it copies every frame onto the screen).
// The "moving" runs show portrait photos over their blurred backdrop under pan and
// zoom: between transitions the picture moves, and every refresh is a frame.
// Beside them, the renderer's own time for one frame of each of the 134
// effects at the screen's size, drawn as the saver's picture control draws it.
//
//   build/bench/bench_screen_frames [--saver=PROGRAM] [--show-seconds=30] [--benchmark_repetitions=3]
// --saver runs another build of the program (for instance an older one, to
// compare). Needs Xvfb.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "project/ProjectFile.h"
#include "publish/SaverPackage.h"
#include "transitions/EffectTable.h"
#include "transitions/TransitionRenderer.h"

namespace {

QString saverProgram = QStringLiteral(LUMARQ_EXE);
int showSeconds = 30;

constexpr int WarmUpMs = 2500;             // start-up and the first slide are left out
constexpr qint64 SameTransitionGapMs = 250;
constexpr int SlideCount = 4;

// A photo-like slide of the screen's size: colour fields with fine noise.
QImage makePhoto(QSize size, int number)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(static_cast<quint32>(number + 1));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random.bounded(24));
            row[x] = qRgb((x / 24 + noise + number * 60) & 0xFF, (y / 16 + noise) & 0xFF, ((x + y) / 40 + noise) & 0xFF);
        }
    }
    return image;
}

// A virtual X server of the given size for one run.
class VirtualScreen {
public:
    explicit VirtualScreen(QSize size)
    {
        for (int number = 150; number < 250 && display_.isEmpty(); ++number) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            const QString name = QStringLiteral(":%1").arg(number);
            server_.start(QStringLiteral("Xvfb"), {name, "-screen", "0",
                                                   QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                                                   "-noreset", "-nolisten", "tcp"});
            if (!server_.waitForStarted())
                return;
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            QElapsedTimer waited;
            waited.start();
            while (!QFile::exists(socket) && server_.state() == QProcess::Running && waited.elapsed() < 10000)
                QThread::msleep(20);
            if (server_.state() == QProcess::Running && QFile::exists(socket))
                display_ = name;
        }
    }
    ~VirtualScreen()
    {
        server_.terminate();
        server_.waitForFinished(5000);
    }
    QString display() const { return display_; }
    qint64 processId() const { return server_.processId(); }

private:
    QProcess server_;
    QString display_;
};

// The drawings that reach the screen, seen through the DAMAGE extension on the root window.
class DamageWatch {
public:
    explicit DamageWatch(const QString& display)
    {
        connection_ = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present)
            return;
        firstEvent_ = damage->first_event;
        free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // Reports on the root window also cover what its children draw.
        xcb_damage_create(connection_, xcb_generate_id(connection_), root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(connection_);
        working_ = true;
    }
    ~DamageWatch() { xcb_disconnect(connection_); }
    bool working() const { return working_; }

    // Takes the reports that have arrived; returns the server time of each frame.
    void collect(std::vector<qint64>& frames)
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7F) == firstEvent_ + XCB_DAMAGE_NOTIFY) {
                const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                // The last rectangle of one drawing comes without the "more" flag.
                if (!(notify->level & 0x80))
                    frames.push_back(static_cast<qint64>(notify->timestamp));
            }
            free(event);
        }
    }

private:
    xcb_connection_t* connection_ = nullptr;
    uint8_t firstEvent_ = 0;
    bool working_ = false;
};

// The staged saver: a copy of the program with its folder of the same name, as publishing stages it.
struct StagedShow {
    QTemporaryDir dir;
    QString saver;
    QString problem;

    StagedShow(QSize screen, bool moving)
    {
        QDir().mkpath(dir.filePath("photos"));
        QDir().mkpath(dir.filePath("program"));
        Project project;
        for (int i = 0; i < SlideCount; ++i) {
            const QString path = dir.filePath(QStringLiteral("photos/slide%1.jpg").arg(i));
            makePhoto(moving ? QSize(screen.height() * 3 / 4, screen.height()) : screen, i).save(path, "JPEG", 90);
            project.Slides << path;
        }
        if (moving) {
            project.Show.portraitFill = PortraitFill::Blur;
            project.Show.panZoom = true;
        }
        project.SlideInterval = QStringLiteral("300"); // a slide every three seconds ...
        project.EffectDuration = QStringLiteral("2000"); // ... coming in for two
        project.EffectSelection = effects::Selection().set(); // every transition
        try {
            WriteProjectFile(dir.filePath("show.lmq"), project);
            PackageInput in;
            in.descriptor = SaverDescriptor{"1", "Bench", "http://example.org", "mail@example.org", "Frames"};
            in.programFolder = dir.filePath("program");
            in.executable = saverProgram;
            in.projectFile = dir.filePath("show.lmq");
            in.slides = project.Slides;
            saver = stagePackage(in).saverExecutable;
        } catch (const std::exception& failure) {
            problem = QString::fromLocal8Bit(failure.what());
        }
    }
};

double processCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

struct Delivery {
    double framesPerSecond = 0;
    qint64 worstGapMs = 0;
    int transitions = 0;
};

// Frames closer than SameTransitionGapMs make one transition.
Delivery deliveryOf(const std::vector<qint64>& frames)
{
    Delivery d;
    qint64 covered = 0;
    int gaps = 0;
    size_t first = 0;
    for (size_t i = 1; i <= frames.size(); ++i) {
        if (i < frames.size() && frames[i] - frames[i - 1] < SameTransitionGapMs) {
            d.worstGapMs = std::max(d.worstGapMs, frames[i] - frames[i - 1]);
            continue;
        }
        if (i - first >= 10) { // a transition, not a lone repaint
            ++d.transitions;
            covered += frames[i - 1] - frames[first];
            gaps += static_cast<int>(i - 1 - first);
        }
        first = i;
    }
    d.framesPerSecond = covered > 0 ? gaps * 1000.0 / covered : 0;
    return d;
}

void screenFrames(benchmark::State& state, QSize size, bool moving)
{
    for (auto _ : state) {
        StagedShow show(size, moving);
        VirtualScreen screen(size);
        if (!show.problem.isEmpty() || screen.display().isEmpty()) {
            state.SkipWithError(("cannot stage the saver or start Xvfb: " + show.problem.toStdString()).c_str());
            return;
        }
        DamageWatch watch(screen.display());
        if (!watch.working()) {
            state.SkipWithError("the X server has no DAMAGE extension");
            return;
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", screen.display());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("LUMARQ_CONFIG_DIR", show.dir.filePath("config"));
        environment.insert("LUMARQ_SYSTEM_DIR", show.dir.filePath("system"));
        environment.insert("XDG_DATA_HOME", show.dir.filePath("data"));
        QProcess saver;
        saver.setProcessEnvironment(environment);
        saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        saver.start(show.saver, {QStringLiteral("/s")});
        if (!saver.waitForStarted()) {
            state.SkipWithError("the saver does not start");
            return;
        }
        std::vector<qint64> frames;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < WarmUpMs) {
            watch.collect(frames);
            QThread::msleep(2);
        }
        frames.clear();
        const double cpuBefore = processCpuSeconds(saver.processId());
        const double serverCpuBefore = processCpuSeconds(screen.processId());
        const qint64 measuredFrom = clock.elapsed();
        while (clock.elapsed() < measuredFrom + showSeconds * 1000 && saver.state() == QProcess::Running) {
            watch.collect(frames);
            QThread::msleep(2);
        }
        const double cpu = processCpuSeconds(saver.processId()) - cpuBefore;
        const double serverCpu = processCpuSeconds(screen.processId()) - serverCpuBefore;
        const double wall = (clock.elapsed() - measuredFrom) / 1000.0;
        const bool ran = saver.state() == QProcess::Running;
        saver.kill();
        saver.waitForFinished(5000);
        if (!ran) {
            state.SkipWithError("the saver ended during the show");
            return;
        }
        const Delivery delivery = deliveryOf(frames);
        state.counters["fps"] = delivery.framesPerSecond;
        state.counters["worst_gap_ms"] = double(delivery.worstGapMs);
        state.counters["cpu_pct"] = 100.0 * cpu / wall;
        state.counters["xserver_cpu_pct"] = 100.0 * serverCpu / wall;
        state.counters["transitions"] = delivery.transitions;
    }
}

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double percentile(std::vector<double> values, int percent)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * static_cast<size_t>(percent) / 100)];
}

// The renderer alone: one frame of each effect at the screen's size, as the picture control draws
// it (rows shared among the cores above 1440p). Wall time suffers from other programs on a busy
// machine; the CPU time (all threads) is the work a frame costs.
void rendererFrames(benchmark::State& state, QSize size)
{
    const QImage from = makePhoto(size, 0);
    const QImage to = makePhoto(size, 1);
    QImage out;
    transitions::TransitionRenderer renderer;
    renderer.setRowThreads(QThread::idealThreadCount());
    for (int effect = 0; effect < transitions::EffectCount; ++effect) // the tables a show makes once
        renderer.render(effect, from, to, 0.5, transitions::DefaultBlockSize, out);
    for (auto _ : state) {
        std::vector<double> wall, cpu;
        for (int effect = 0; effect < transitions::EffectCount; ++effect)
            for (double progress : {0.25, 0.5, 0.75}) {
                const auto start = std::chrono::steady_clock::now();
                const double cpuStart = processCpuMs();
                renderer.render(effect, from, to, progress, transitions::DefaultBlockSize, out);
                cpu.push_back(processCpuMs() - cpuStart);
                wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
        state.counters["wall_median_ms"] = percentile(wall, 50);
        state.counters["wall_p95_ms"] = percentile(wall, 95);
        state.counters["cpu_median_ms"] = percentile(cpu, 50);
        state.counters["cpu_p95_ms"] = percentile(cpu, 95);
        state.counters["cpu_worst_ms"] = percentile(cpu, 100);
    }
}

// Takes this program's own options out of the arguments.
void readOptions(int& argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--saver=", 0) == 0)
            saverProgram = QString::fromStdString(arg.substr(8));
        else if (arg.rfind("--show-seconds=", 0) == 0)
            showSeconds = std::max(5, std::atoi(arg.c_str() + 15));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}

} // namespace

int main(int argc, char** argv)
{
    readOptions(argc, argv);
    QCoreApplication app(argc, argv);
    std::cout << "saver: " << saverProgram.toStdString() << ", " << showSeconds << " s of show a run\n";
    for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
        const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
        benchmark::RegisterBenchmark(("screen/" + name).c_str(), screenFrames, size, false)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark(("screen/" + name + "/moving").c_str(), screenFrames, size, true)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark(("renderer/" + name).c_str(), rendererFrames, size)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
