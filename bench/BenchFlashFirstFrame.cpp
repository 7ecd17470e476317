// From setting a Flash control's movie to its first frame on screen, for a small movie
// and a 5 MB one, in a window of the screen's size; with the memory of the program and
// of the web engine's processes while the movie plays. The first load of the process
// ("cold_ms") includes loading the web engine and compiling Ruffle, as a saver's start does.
// Needs an X server: xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_flash_first_frame
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include "TestSwf.h"
#include "platform/flash/FlashPlayer.h"

namespace {

const QColor kFirstFrame(255, 0, 0);

struct Movies {
    QTemporaryDir dir;
    QString small;
    QString large;
    Movies()
    {
        testswf::Movie movie;
        movie.frames = {kFirstFrame, Qt::green, Qt::blue};
        movie.framesPerSecond = 12;
        small = dir.filePath(QStringLiteral("small.swf"));
        testswf::writeFile(small, testswf::plain(movie));
        // The same frames behind 5 MB of data the player reads and passes over (a tag
        // no player knows), incompressible as the pictures and sounds of a real movie.
        QByteArray filler(5 * 1024 * 1024, '\0');
        QRandomGenerator random(7);
        random.fillRange(reinterpret_cast<quint32*>(filler.data()), filler.size() / 4);
        movie.paddingBytes = filler;
        large = dir.filePath(QStringLiteral("large.swf"));
        testswf::writeFile(large, testswf::plain(movie));
    }
};

Movies& movies()
{
    static Movies m;
    return m;
}

bool firstFrameShown(const QWidget& window)
{
    const QImage shown =
        window.screen()->grabWindow(window.winId(), window.width() / 2, window.height() / 2, 1, 1).toImage();
    const QColor centre = shown.pixelColor(0, 0);
    return qAbs(centre.red() - 255) < 8 && centre.green() < 8 && centre.blue() < 8;
}

// The proportional set size of a process in MB: its own pages, and its share of pages
// it shares with others (the web engine's processes share much with one another).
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

// The memory of this process and of the processes it started (the web engine's), in MB.
double programAndEngineMegabytes()
{
    QMap<qint64, qint64> parentOf;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parentOf.insert(entry.toLongLong(), fields[1].toLongLong());
    }
    double megabytes = pssMegabytes(getpid());
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        qint64 ancestor = it.value();
        while (ancestor > 1 && ancestor != getpid())
            ancestor = parentOf.value(ancestor, 0);
        if (ancestor == getpid())
            megabytes += pssMegabytes(it.key());
    }
    return megabytes;
}

double coldMs = -1;

void firstFrame(benchmark::State& state, const QString& path)
{
    double playingMb = 0;
    for (auto _ : state) {
        auto window = std::make_unique<QWidget>();
        window->setGeometry(window->screen()->geometry());
        auto* player = new platform::FlashPlayer(window.get());
        player->setGeometry(window->rect());
        window->show();
        QElapsedTimer clock;
        clock.start();
        player->setMovie(path);
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (firstFrameShown(*window) || clock.elapsed() > 60000)
                loop.quit();
        });
        poll.start(10);
        loop.exec();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        if (coldMs < 0)
            coldMs = ms;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit); // the movie plays on a while
        loop.exec();
        playingMb = std::max(playingMb, programAndEngineMegabytes());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["cold_ms"] = coldMs;
    state.counters["program_peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["playing_total_PSS_MB"] = playingMb;
}

void smallMovie(benchmark::State& state)
{
    firstFrame(state, movies().small);
}
void fiveMegabyteMovie(benchmark::State& state)
{
    firstFrame(state, movies().large);
}

BENCHMARK(smallMovie)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(fiveMegabyteMovie)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    movies();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
