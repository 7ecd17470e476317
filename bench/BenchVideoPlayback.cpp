// Full-screen video playback through the program's media player: the CPU
// time the whole process spends (decoding threads included) and the frames
// it did not draw. bench/bench_video.sh makes the video, starts an X server
// and runs GStreamer's own player on the same file for comparison.
//   LUMARQ_BENCH_VIDEO=file.mp4 LUMARQ_BENCH_FPS=30 build/bench/bench_video_playback
// Also the colour conversion of one 1920 x 1080 frame on its own, 8-bit and
// 10-bit (as HEVC Main 10, VP9 profile 2 and AV1 10-bit decoders give it).
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "platform/media/MediaPlayer.h"
#include "platform/media/VideoFrameImage.h"
#include "platform/media/YuvToRgb.h"

namespace {

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void fullScreenPlayback(benchmark::State& state)
{
    const QString path = qEnvironmentVariable("LUMARQ_BENCH_VIDEO");
    const double fps = qEnvironmentVariableIsSet("LUMARQ_BENCH_FPS") ? qEnvironmentVariable("LUMARQ_BENCH_FPS").toDouble() : 30;
    if (path.isEmpty()) {
        state.SkipWithError("set LUMARQ_BENCH_VIDEO to a video file (bench/bench_video.sh makes one)");
        return;
    }
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QWidget panel;
    panel.setWindowFlag(Qt::FramelessWindowHint);
    panel.setStyleSheet(QStringLiteral("background: black"));
    panel.setGeometry(QRect(QPoint(0, 0), screen));
    panel.show();
    MediaPlayer player;
    player.setDisplay(&panel);

    for (auto _ : state) {
        // Opening counts too, as GStreamer's player is timed from its start.
        const double cpuBefore = processCpuSeconds();
        player.openVideo(path);
        player.setDisplayRect(QRect(QPoint(0, 0), screen));
        QElapsedTimer wall;
        wall.start();
        player.play();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (player.position() >= player.length())
                loop.quit();
        });
        poll.start(20);
        loop.exec();
        // The last frame may still be on its way to the screen.
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = processCpuSeconds() - cpuBefore;
        const double expectedFrames = double(player.length()) * fps / 1000.0;
        state.SetIterationTime(double(wall.elapsed()) / 1000.0);
        state.counters["cpu_s"] = cpu;
        state.counters["wall_s"] = double(wall.elapsed()) / 1000.0;
        state.counters["frames_shown"] = double(player.framesShown());
        state.counters["frames_dropped"] = std::max(0.0, std::round(expectedFrames) - double(player.framesShown()));
        player.close();
    }
}
BENCHMARK(fullScreenPlayback)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void convertFullHdFrame(benchmark::State& state)
{
    const QSize size(1920, 1080);
    std::vector<uchar> y(size_t(size.width() * size.height()), 90);
    std::vector<uchar> u(y.size() / 4, 100), v(y.size() / 4, 160);
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = uchar(i * 7);
    const media::Yuv420Picture picture{size, y.data(), size.width(), u.data(), v.data(), size.width() / 2, 1,
                                       media::YuvMatrix::Bt709, false};
    QImage out;
    for (auto _ : state) {
        media::yuv420ToRgb32(picture, out);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(convertFullHdFrame)->Unit(benchmark::kMillisecond);

void convertFullHdTenBitFrame(benchmark::State& state)
{
    const QSize size(1920, 1080);
    std::vector<quint16> y(size_t(size.width() * size.height())), u(y.size() / 4, 400), v(y.size() / 4, 640);
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = quint16((i * 7) % 1024);
    const auto plane = [](const std::vector<quint16>& samples, int width) {
        return media::VideoFrame::Component{reinterpret_cast<const uchar*>(samples.data()), 2 * width, 2};
    };
    media::VideoFrame frame;
    frame.size = size;
    frame.y = plane(y, size.width());
    frame.cb = plane(u, size.width() / 2);
    frame.cr = plane(v, size.width() / 2);
    frame.bytesPerSample = 2;
    frame.depth = 10;
    frame.matrix = media::YuvMatrix::Bt709;
    QImage out;
    for (auto _ : state) {
        media::videoFrameToImage(frame, out);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(convertFullHdTenBitFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The conversion alone needs no screen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
