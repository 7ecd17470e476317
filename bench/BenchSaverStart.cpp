// The program started as a person meets it, each run a process of its own under X:
//  - a Flash saver in "/s", from its start to the movie's first frame on screen, for a small
//    movie and a 5 MB one, with the peak memory of the saver and its web engine processes;
//  - a slide-show saver in "/s", from its start to its first slide on screen (warm: the program
//    has run once before), with the time to its window and its memory once it shows;
//  - a slide-show saver in "/s", its peak memory (it must not pay for the web engine, libheif or,
//    without music, GStreamer);
//  - the editor, from its start to its window on screen, its peak memory and the same libraries;
//  - with --movies=FOLDER, a Flash saver in "/s" for each movie of that folder (movies made by
//    others), from its start to the first frame that is not all black, and its memory.
// The saver is the built program copied beside its folder, as an installed saver lies.
// Run: xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_saver_start [--saver=PROGRAM]
//        [--movies=FOLDER]
// (--saver measures another build of the program, for a figure before and after a change)
#include <benchmark/benchmark.h>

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
#include <cstring>
#include <functional>

#include "TestSwf.h"
#include "X11Probe.h"
#include "project/ProjectFile.h"
#include "project/SaverDescriptor.h"

namespace {

constexpr int kBoundMs = 60000;

QString programUnderTest = QStringLiteral(LUMARQ_EXE);

// An installed saver in a scratch folder: "Show.scr" beside "Show" with its descriptor,
// project copy and media.
struct Saver {
    QTemporaryDir dir;
    QString program;

    Saver(const QString& kindCode, const Project& project, const std::function<void(const QString&)>& media)
    {
        const QString folder = dir.filePath(QStringLiteral("Show"));
        QDir().mkpath(folder);
        program = dir.filePath(QStringLiteral("Show.scr"));
        QFile::copy(programUnderTest, program);
        writeDescriptor(folder + QStringLiteral("/info2.dat"), SaverDescriptor{kindCode, "", "", "", "Show"});
        WriteProjectFile(folder + QStringLiteral("/info.dat"), project);
        media(folder);
    }
};

QByteArray movieBytes(qint64 padding)
{
    testswf::Movie movie;
    movie.frames = {Qt::red, Qt::green, Qt::blue};
    movie.framesPerSecond = 12;
    if (padding > 0) {
        // Incompressible data the player reads and passes over, as the pictures of a real movie.
        QByteArray filler(padding, '\0');
        QRandomGenerator random(7);
        random.fillRange(reinterpret_cast<quint32*>(filler.data()), filler.size() / 4);
        movie.paddingBytes = filler;
    }
    return testswf::plain(movie);
}

bool isRed(QRgb c) { return qRed(c) > 240 && qGreen(c) < 16 && qBlue(c) < 16; }

// Kilobytes of a /proc/PID/status line ("VmHWM:", "VmRSS:").
double statusMegabytes(qint64 pid, const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double pssMegabytes(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : rollup.readAll().split('\n'))
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The process and every process below it.
QList<qint64> processTree(qint64 root)
{
    QList<qint64> tree{root};
    for (int i = 0; i < tree.size(); ++i) {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(tree[i]));
        if (children.open(QIODevice::ReadOnly))
            for (const QByteArray& child : children.readAll().simplified().split(' '))
                if (!child.isEmpty())
                    tree << child.toLongLong();
    }
    return tree;
}

double treePss(qint64 root)
{
    double total = 0;
    for (const qint64 pid : processTree(root))
        total += pssMegabytes(pid);
    return total;
}

// Whether the process has mapped a library whose file name holds `name`.
bool mapsLibrary(qint64 pid, const char* name)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// The large libraries a run that shows no movie, photo of a phone or video should not load.
struct LoadedLibraries {
    bool webEngine = false;
    bool libheif = false;
    bool gstreamer = false;

    void see(qint64 pid)
    {
        webEngine = webEngine || mapsLibrary(pid, "WebEngine");
        libheif = libheif || mapsLibrary(pid, "libheif");
        gstreamer = gstreamer || mapsLibrary(pid, "libgstreamer");
    }
    void count(benchmark::State& state) const
    {
        state.counters["web_engine_loaded"] = webEngine ? 1 : 0;
        state.counters["libheif_loaded"] = libheif ? 1 : 0;
        state.counters["gstreamer_loaded"] = gstreamer ? 1 : 0;
    }
};

bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kBoundMs) {
        if (done())
            return true;
        QThread::msleep(5);
    }
    return false;
}

// A Flash saver playing `movie`; its first frame is there when `firstFrameShown` says so.
void flashSaver(benchmark::State& state, const QByteArray& movie, const std::function<bool(const X11Probe&)>& firstFrameShown)
{
    X11Probe x11;
    Saver saver("3", [] {
        Project p;
        p.SwfPath = QStringLiteral("movie.swf");
        return p;
    }(), [&](const QString& folder) { testswf::writeFile(folder + QStringLiteral("/movie.swf"), movie); });
    double peakPss = 0, peakMain = 0;
    for (auto _ : state) {
        x11.movePointer(QPoint(1, 1));
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        process.start(saver.program, {QStringLiteral("/s")});
        const bool shown = waitUntil([&] { return firstFrameShown(x11); });
        state.SetIterationTime(clock.elapsed() / 1000.0);
        if (!shown)
            state.SkipWithError("the first frame never showed");
        QThread::msleep(2000); // playing
        peakPss = std::max(peakPss, treePss(process.processId()));
        peakMain = std::max(peakMain, statusMegabytes(process.processId(), "VmHWM:"));
        process.terminate();
        process.waitForFinished(10000);
    }
    state.counters["playing_total_PSS_MB"] = peakPss;
    state.counters["saver_peak_RSS_MB"] = peakMain;
}

bool redInTheMiddle(const X11Probe& x11)
{
    const QPoint middle(x11.screenSize().width() / 2, x11.screenSize().height() / 2);
    const auto c = x11.colours(x11.root(), {middle});
    return c && !c->isEmpty() && isRed(c->first());
}

// A movie made by others shows its first frame when some point of a grid over the screen
// leaves the black of the saver's empty window.
bool anythingButBlack(const X11Probe& x11)
{
    QList<QPoint> grid;
    const QSize size = x11.screenSize();
    for (int y = 1; y < 16; ++y)
        for (int x = 1; x < 16; ++x)
            grid << QPoint(size.width() * x / 16, size.height() * y / 16);
    const auto c = x11.colours(x11.root(), grid);
    return c && std::any_of(c->begin(), c->end(), [](QRgb p) { return (p & 0xffffff) != 0; });
}

void smallMovie(benchmark::State& state) { flashSaver(state, movieBytes(0), redInTheMiddle); }
void fiveMegabyteMovie(benchmark::State& state) { flashSaver(state, movieBytes(5 * 1024 * 1024), redInTheMiddle); }

void registerMoviesOf(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.swf")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray movie = file.readAll();
        benchmark::RegisterBenchmark(("movie/" + name).toStdString().c_str(), [movie](benchmark::State& state) {
            flashSaver(state, movie, anythingButBlack);
        })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    }
}

bool viewableWindowOf(const X11Probe& x11, qint64 pid)
{
    for (const X11Probe::TopLevel& w : x11.topLevelsOf(pid))
        if (w.viewable)
            return true;
    return false;
}

// Two red slides and no transition time: the first tick puts red on the whole screen at once.
void slideShowFirstFrame(benchmark::State& state)
{
    X11Probe x11;
    Saver saver("1", [] {
        Project p;
        p.Slides = {QStringLiteral("a.png"), QStringLiteral("b.png")};
        p.EffectDuration = QStringLiteral("0");
        return p;
    }(), [](const QString& folder) {
        QImage picture(1920, 1080, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(folder + QStringLiteral("/a.png"));
        picture.save(folder + QStringLiteral("/b.png"));
    });
    const auto run = [&](double* windowMs, double* rss, double* pss) {
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        process.start(saver.program, {QStringLiteral("/s")});
        const bool windowShown = waitUntil([&] { return viewableWindowOf(x11, process.processId()); });
        *windowMs = clock.elapsed();
        const bool slideShown = windowShown && waitUntil([&] { return redInTheMiddle(x11); });
        const double frameMs = clock.elapsed();
        QThread::msleep(300);
        *rss = statusMegabytes(process.processId(), "VmRSS:");
        *pss = treePss(process.processId());
        process.terminate();
        process.waitForFinished(10000);
        waitUntil([&] { return !redInTheMiddle(x11); });
        return slideShown ? frameMs : -1.0;
    };
    double windowMs = 0, rss = 0, pss = 0, windowTotal = 0, rssMax = 0, pssMax = 0;
    run(&windowMs, &rss, &pss); // warms the caches
    for (auto _ : state) {
        const double frameMs = run(&windowMs, &rss, &pss);
        if (frameMs < 0) {
            state.SkipWithError("the first slide never showed");
            break;
        }
        state.SetIterationTime(frameMs / 1000.0);
        windowTotal += windowMs;
        rssMax = std::max(rssMax, rss);
        pssMax = std::max(pssMax, pss);
    }
    state.counters["window_ms"] = windowTotal / std::max<double>(1, double(state.iterations()));
    state.counters["shown_RSS_MB"] = rssMax;
    state.counters["shown_PSS_MB"] = pssMax;
}

void slideShowSaver(benchmark::State& state)
{
    Saver saver("1", [] {
        Project p;
        p.Slides = {QStringLiteral("a.png"), QStringLiteral("b.png")};
        return p;
    }(), [](const QString& folder) {
        QImage picture(1920, 1080, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(folder + QStringLiteral("/a.png"));
        picture.fill(Qt::blue);
        picture.save(folder + QStringLiteral("/b.png"));
    });
    double peak = 0, pss = 0;
    LoadedLibraries loaded;
    for (auto _ : state) {
        QProcess process;
        process.start(saver.program, {QStringLiteral("/s")});
        process.waitForStarted();
        QThread::msleep(4000); // a few slide changes
        peak = std::max(peak, statusMegabytes(process.processId(), "VmHWM:"));
        pss = std::max(pss, treePss(process.processId()));
        loaded.see(process.processId());
        process.terminate();
        process.waitForFinished(10000);
    }
    state.counters["peak_RSS_MB"] = peak;
    state.counters["total_PSS_MB"] = pss;
    loaded.count(state);
}

void editorStart(benchmark::State& state)
{
    X11Probe x11;
    double peak = 0;
    LoadedLibraries loaded;
    for (auto _ : state) {
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        process.start(programUnderTest, {});
        const bool shown = waitUntil([&] {
            return viewableWindowOf(x11, process.processId());
        });
        state.SetIterationTime(clock.elapsed() / 1000.0);
        if (!shown)
            state.SkipWithError("the editor never showed");
        QThread::msleep(1000);
        peak = std::max(peak, statusMegabytes(process.processId(), "VmHWM:"));
        loaded.see(process.processId());
        process.terminate();
        process.waitForFinished(10000);
    }
    state.counters["peak_RSS_MB"] = peak;
    loaded.count(state);
}

BENCHMARK(smallMovie)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(fiveMegabyteMovie)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(slideShowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(slideShowSaver)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(editorStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    int kept = 1;
    QString moviesFolder;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--saver=", 8) == 0)
            programUnderTest = QString::fromLocal8Bit(argv[i] + 8);
        else if (std::strncmp(argv[i], "--movies=", 9) == 0)
            moviesFolder = QString::fromLocal8Bit(argv[i] + 9);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    QGuiApplication app(argc, argv); // the X11 probe needs none, the pictures and movies need Gui
    if (!moviesFolder.isEmpty())
        registerMoviesOf(moviesFolder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
