#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <memory>

#include "platform/HandlerGuard.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/TestMedia.h"
#include "platform/media/TestVideos.h"
#include "project/MediaFacts.h"
#include "project/VideoProbe.h"
#include "support/EventWait.h"
#include "support/TempDir.h"
#include "support/ToolMedia.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kPanelGreen(0, 160, 0);

enum class Seen { Red, Blue, Green, Black, Other };

Seen classify(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    if (r > 180 && g < 80 && b < 80)
        return Seen::Red;
    if (b > 180 && r < 80 && g < 80)
        return Seen::Blue;
    if (g > 120 && r < 60 && b < 60)
        return Seen::Green;
    if (r < 40 && g < 40 && b < 40)
        return Seen::Black;
    return Seen::Other;
}

const char* nameOf(Seen seen)
{
    switch (seen) {
    case Seen::Red:
        return "red";
    case Seen::Blue:
        return "blue";
    case Seen::Green:
        return "the panel's green";
    case Seen::Black:
        return "black";
    case Seen::Other:
        break;
    }
    return "another colour";
}

// What the screen shows at a point of the panel: read back from the display
// server, as a person would see it, not painted again for the test.
Seen shownAt(const QWidget& panel, QPoint point)
{
    const QPoint global = panel.mapToGlobal(point);
    const QImage pixel = panel.screen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage();
    return pixel.isNull() ? Seen::Other : classify(pixel.pixel(0, 0));
}

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "reads the picture back from an X server";
        panel = std::make_unique<QWidget>();
        panel->setWindowFlag(Qt::FramelessWindowHint);
        panel->setAutoFillBackground(true);
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, kPanelGreen);
        panel->setPalette(palette);
        panel->setGeometry(40, 30, 400, 300);
        panel->show();
        ASSERT_TRUE(waitFor([&] { return shownAt(*panel, {200, 150}) == Seen::Green; }, 5000));
        player.setDisplay(panel.get());
    }

    // A video of the given colours, `msEach` milliseconds each.
    QString video(const QString& name, const QList<QColor>& colours, int msEach, QSize size = {160, 120},
                  const QStringList& encoder = {})
    {
        const QString path = dir.file(name);
        const QString problem = testvideos::makeVideo(path, colours, msEach, size, encoder);
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        return path;
    }

    // Waits until the point shows `colour`; false when it does not come.
    bool comesTo(Seen colour, QPoint point = {200, 150}, int boundMs = 3000)
    {
        return waitFor([&] { return shownAt(*panel, point) == colour; }, boundMs);
    }

    TempDir dir;
    std::unique_ptr<QWidget> panel;
    MediaPlayer player;
};

QString failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const platform::Failure& failure) {
        return QString::fromStdString(failure.what());
    }
    return {};
}

} // namespace

// Each container the video page offers opens with its length in
// milliseconds and shows its colours at their times. MPEG program streams
// tell only an estimate of their length at first; their end tells the rest.
TEST_F(VideoPlayerTest, EachContainerPlaysWithItsLengthAndItsColours)
{
    const QStringList mpeg4 = {"avenc_mpeg4", "!", "avimux"};
    const QStringList msMpeg4 = {"avenc_msmpeg4", "!", "avimux"};
    const struct {
        const char* name;
        QStringList encoder; // empty: the usual one for the extension
        bool lengthKnownAtOpen;
    } cases[] = {{"mjpeg.avi", {}, true}, {"mpeg4.avi", mpeg4, true}, {"msmpeg4.avi", msMpeg4, true},
                 {"clip.mp4", {}, true},  {"clip.mkv", {}, true},     {"clip.webm", {}, true},
                 {"clip.mov", {}, true},  {"clip.wmv", {}, true},     {"clip.mpg", {}, false},
                 {"clip.mpeg", {}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = video(c.name, {kRed, kBlue}, 800, {160, 120}, c.encoder);
        player.openVideo(path);
        EXPECT_TRUE(player.hasVideo());
        if (c.lengthKnownAtOpen)
            EXPECT_NEAR(player.length(), 1600, 120);
        EXPECT_GT(player.length(), 0);
        player.play();
        // The colours come in order, each no earlier than its time; how late the screen is seen
        // to change depends on the machine's load, so the position is bounded from below only.
        EXPECT_TRUE(comesTo(Seen::Red)) << nameOf(shownAt(*panel, {200, 150}));
        ASSERT_TRUE(comesTo(Seen::Blue)) << nameOf(shownAt(*panel, {200, 150}));
        EXPECT_GE(player.position(), 800 - 250);
        ASSERT_TRUE(waitFor([&] { return player.position() >= player.length(); }, 3000));
        EXPECT_NEAR(player.length(), 1600, 120);
        EXPECT_GT(player.framesShown(), 0);
        player.close();
    }
}

// A 4:3 video in the preview's 154 x 113: 150 x 113 from x 2, black beside it.
TEST_F(VideoPlayerTest, TheDisplayRectangleHoldsTheWholeVideo)
{
    player.openVideo(video("preview.avi", {kRed}, 3000));
    player.setDisplayRect(QRect(0, 0, 154, 113)); // set after opening, as the saver does
    player.play();
    ASSERT_TRUE(comesTo(Seen::Red, {77, 56}));
    const struct {
        QPoint at;
        Seen expected;
    } points[] = {
        {{3, 0}, Seen::Red},       {{150, 112}, Seen::Red},   {{150, 0}, Seen::Red},
        {{0, 56}, Seen::Black},    {{153, 56}, Seen::Black},
        {{155, 56}, Seen::Green},  {{77, 114}, Seen::Green},  {{300, 200}, Seen::Green},
    };
    for (const auto& point : points)
        EXPECT_EQ(nameOf(shownAt(*panel, point.at)), std::string(nameOf(point.expected)))
            << point.at.x() << ", " << point.at.y();
}

// Without a display rectangle the video fills the panel with its
// proportions kept, black beside it.
TEST_F(VideoPlayerTest, WithoutARectangleTheVideoKeepsItsProportions)
{
    player.openVideo(video("wide.mp4", {kRed}, 3000, {320, 96}));
    player.play();
    ASSERT_TRUE(comesTo(Seen::Red));
    // 400 x 120 in the middle of the 400 x 300 panel: rows 90 to 209.
    EXPECT_STREQ(nameOf(shownAt(*panel, {5, 95})), "red");
    EXPECT_STREQ(nameOf(shownAt(*panel, {395, 205})), "red");
    EXPECT_STREQ(nameOf(shownAt(*panel, {200, 40})), "black");
    EXPECT_STREQ(nameOf(shownAt(*panel, {200, 260})), "black");
}

// The box around what is not black in `area` of the panel, read back from the screen.
QRect pictureBox(const QWidget& panel, const QRect& area)
{
    const QPoint global = panel.mapToGlobal(area.topLeft());
    const QImage shown = panel.screen()->grabWindow(0, global.x(), global.y(), area.width(), area.height()).toImage();
    QRect box;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (classify(shown.pixel(x, y)) != Seen::Black)
                box |= QRect(x, y, 1, 1);
    return box.translated(area.topLeft());
}

// Videos as ffmpeg and GStreamer write them keep their display shape inside
// the display rectangle (the saver's whole screen, the preview's 154 x 113),
// centred with black around: the sample aspect ratio and the rotation the
// container records count.
TEST_F(VideoPlayerTest, EachVideoKeepsItsDisplayShapeInsideTheRectangle)
{
    const QString redOverBlue = QStringLiteral("color=red:s=%1:d=4,drawbox=y=ih/2:h=ih/2:color=blue:t=fill");
    const QStringList h264 = {"-c:v", "libx264", "-pix_fmt", "yuv420p"};
    const struct {
        const char* name;
        QString program;
        QStringList arguments; // the source and the encoding; the output path follows
        int turning;           // anticlockwise degrees recorded by a second, copying run; 0: none
        double shownAspect;    // width / height on screen
        Seen left;             // colour at the picture's left middle (rotated videos)
    } cases[] = {
        {"wide.mp4", "ffmpeg", QStringList{"-f", "lavfi", "-i", redOverBlue.arg("320x180")} + h264, 0, 16.0 / 9, Seen::Other},
        {"old.mp4", "ffmpeg", QStringList{"-f", "lavfi", "-i", redOverBlue.arg("320x240")} + h264, 0, 4.0 / 3, Seen::Other},
        {"dvd.mpg", "ffmpeg", {"-f", "lavfi", "-i", redOverBlue.arg("720x576"), "-c:v", "mpeg2video", "-aspect", "16:9", "-f", "dvd"}, 0, 16.0 / 9, Seen::Other},
        {"anamorphic.mp4", "gst-launch-1.0", {"-q", "videotestsrc", "pattern=red", "num-buffers=100", "!",
                                              "video/x-raw,width=720,height=576,pixel-aspect-ratio=64/45", "!",
                                              "x264enc", "speed-preset=ultrafast", "!", "mp4mux", "!", "filesink"}, 0, 16.0 / 9, Seen::Other},
        // ffmpeg counts anticlockwise: 90 shows the top at the left.
        {"portrait.mp4", "ffmpeg", QStringList{"-f", "lavfi", "-i", redOverBlue.arg("320x180")} + h264, 90, 9.0 / 16, Seen::Red},
        {"phone.mp4", "ffmpeg", QStringList{"-f", "lavfi", "-i", redOverBlue.arg("320x180")} + h264, 270, 9.0 / 16, Seen::Blue},
        {"upside.mp4", "ffmpeg", QStringList{"-f", "lavfi", "-i", redOverBlue.arg("320x180")} + h264, 180, 16.0 / 9, Seen::Other},
    };
    const QRect screen(0, 0, 400, 320); // 5:4
    const QRect preview(0, 0, 154, 113);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QString::fromUtf8(c.name));
        const QString made = c.turning == 0 ? path : path + QStringLiteral(".unturned.mp4");
        QStringList arguments = c.arguments;
        if (c.program == QLatin1String("ffmpeg"))
            arguments = QStringList{"-loglevel", "error", "-y"} + arguments + QStringList{made};
        else
            arguments << "location=" + made;
        ASSERT_TRUE(toolmedia::run(c.program, arguments));
        if (c.turning != 0)
            ASSERT_TRUE(toolmedia::rotatedVideoCopy(made, path, c.turning));
        panel->setGeometry(QRect(panel->pos(), screen.size()));
        for (const QRect& area : {screen, preview}) {
            player.openVideo(path);
            player.setDisplayRect(area);
            player.play();
            const QPoint inside = area.center() + QPoint(area.width() / 8, area.height() / 8);
            ASSERT_TRUE(waitFor([&] {
                const Seen seen = shownAt(*panel, inside);
                return seen == Seen::Red || seen == Seen::Blue;
            }, 3000));
            runEventsFor(200);
            const QRect box = pictureBox(*panel, area);
            const double aspect = double(box.width()) / box.height();
            EXPECT_NEAR(aspect / c.shownAspect, 1.0, 0.05) << box.width() << " x " << box.height();
            EXPECT_TRUE(box.width() >= area.width() - 2 || box.height() >= area.height() - 2) << "fills one side";
            EXPECT_LE(std::abs(box.center().x() - area.center().x()), 2) << "centred";
            EXPECT_LE(std::abs(box.center().y() - area.center().y()), 2) << "centred";
            if (c.left != Seen::Other)
                EXPECT_STREQ(nameOf(shownAt(*panel, {box.left() + 3, box.center().y()})), nameOf(c.left));
            player.close();
        }
    }
}

// What cameras, phones and encoders write beyond 8-bit 4:2:0: each moves from
// its red second to its blue one.
TEST_F(VideoPlayerTest, TenBitAndFullChromaVideosPlayAndMove)
{
    const QString redThenBlue = QStringLiteral("color=red:s=320x240:d=1.5[a];color=blue:s=320x240:d=1.5[b];[a][b]concat=n=2");
    const QStringList quietX265 = {"-x265-params", "log-level=error"};
    const struct {
        const char* name;
        QStringList encoding;
    } cases[] = {
        {"hevc-main10.mp4", QStringList{"-c:v", "libx265", "-pix_fmt", "yuv420p10le"} + quietX265},
        {"hevc-444-10.mkv", QStringList{"-c:v", "libx265", "-pix_fmt", "yuv444p10le"} + quietX265},
        {"h264-high10.mp4", {"-c:v", "libx264", "-pix_fmt", "yuv420p10le"}},
        {"h264-422-10.mkv", {"-c:v", "libx264", "-pix_fmt", "yuv422p10le"}},
        {"h264-444.mkv", {"-c:v", "libx264", "-pix_fmt", "yuv444p"}},
        {"vp9-profile2.webm", {"-c:v", "libvpx-vp9", "-pix_fmt", "yuv420p10le", "-deadline", "realtime", "-cpu-used", "8"}},
        {"av1-10.mkv", {"-c:v", "libaom-av1", "-pix_fmt", "yuv420p10le", "-cpu-used", "8", "-usage", "realtime"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QString::fromUtf8(c.name));
        ASSERT_TRUE(toolmedia::run("ffmpeg", QStringList{"-loglevel", "error", "-y", "-filter_complex", redThenBlue} + c.encoding
                                                 + QStringList{path}));
        player.openVideo(path);
        player.play();
        EXPECT_TRUE(comesTo(Seen::Red, {200, 150}, 5000));
        EXPECT_TRUE(comesTo(Seen::Blue, {200, 150}, 5000));
        EXPECT_GT(player.framesShown(), 10);
        player.close();
    }
}

// The first start on a fresh machine: GStreamer rebuilds its plugin registry
// before anything plays, and no cache (Mesa's compiled shaders among them)
// holds anything yet. Here a registry and a cache folder of its own, empty.
TEST_F(VideoPlayerTest, TenBitVideosPlayOnTheFirstStartAfterThePluginsChanged)
{
    if (qEnvironmentVariableIsSet("LUMARQ_FIRST_START_CHILD"))
        GTEST_SKIP() << "runs in the child it starts";
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("GST_REGISTRY", dir.file("fresh-registry.bin"));
    environment.insert("XDG_CACHE_HOME", dir.file("fresh-cache"));
    environment.insert("LUMARQ_FIRST_START_CHILD", "1");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=VideoPlayerTest.TenBitAndFullChromaVideosPlayAndMove"});
    ASSERT_TRUE(child.waitForFinished(240000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.file("fresh-registry.bin")));
}

// Play at the end of the medium starts it again from its start, whether it
// was stopped there first (the saver) or not (the test window).
TEST_F(VideoPlayerTest, PlayAtTheEndStartsFromTheBeginning)
{
    player.openVideo(video("loop.mp4", {kRed, kBlue}, 500));
    for (const bool stopFirst : {false, true}) {
        SCOPED_TRACE(stopFirst ? "stopped at the end" : "played at the end");
        player.play();
        ASSERT_TRUE(waitFor([&] { return player.position() >= player.length(); }, 5000));
        EXPECT_EQ(player.position(), player.length());
        EXPECT_TRUE(comesTo(Seen::Blue));
        if (stopFirst)
            player.stop();
        player.play();
        EXPECT_TRUE(comesTo(Seen::Red, {200, 150}, 1500));
        // The backend tells the new position a moment after the picture.
        EXPECT_TRUE(waitFor([&] { return player.position() < 500; }, 300)) << player.position();
    }
}

TEST_F(VideoPlayerTest, StopHoldsThePictureAndCloseRemovesIt)
{
    player.openVideo(video("long.webm", {kRed, kBlue}, 1500));
    player.play();
    ASSERT_TRUE(comesTo(Seen::Red));
    player.stop();
    const qint64 stoppedAt = player.position();
    runEventsFor(1500);
    EXPECT_EQ(player.position(), stoppedAt);
    EXPECT_STREQ(nameOf(shownAt(*panel, {200, 150})), "red");
    player.close();
    EXPECT_TRUE(comesTo(Seen::Green));
    EXPECT_FALSE(player.hasVideo());
}

// A video already playing moves to a panel given later; without a panel it
// goes on unseen.
TEST_F(VideoPlayerTest, TheVideoFollowsTheDisplayPanel)
{
    player.openVideo(video("moving.mkv", {kRed}, 4000));
    player.play();
    ASSERT_TRUE(comesTo(Seen::Red));
    QWidget second;
    second.setWindowFlag(Qt::FramelessWindowHint);
    second.setGeometry(500, 30, 200, 150);
    second.show();
    player.setDisplay(&second);
    EXPECT_TRUE(waitFor([&] { return shownAt(second, {100, 75}) == Seen::Red; }, 3000));
    EXPECT_TRUE(comesTo(Seen::Green));
    player.setDisplay(nullptr);
    EXPECT_TRUE(waitFor([&] { return shownAt(second, {100, 75}) != Seen::Red; }, 3000));
    const qint64 before = player.position();
    EXPECT_TRUE(waitFor([&] { return player.position() > before + 200; }, 3000));
}

// The player of the video page also plays the music test: a medium without
// a picture plays with the panel left as it is.
TEST_F(VideoPlayerTest, MusicPlaysWithoutAPicture)
{
    player.open(dir.write("tone.wav", testmedia::pcmWav(1000)));
    EXPECT_FALSE(player.hasVideo());
    player.play();
    EXPECT_TRUE(waitFor([&] { return player.position() > 200; }, 3000));
    EXPECT_STREQ(nameOf(shownAt(*panel, {200, 150})), "the panel's green");
}

// A file that is no playable video fails with the open error, soon, leaves
// the player closed with the panel bare, and the next video plays.
TEST_F(VideoPlayerTest, AFileThatIsNoVideoFailsWithTheOpenError)
{
    const QString good = video("good.mp4", {kRed}, 2000);
    const QByteArray goodBytes = TempDir::read(good);
    const struct {
        const char* name;
        QByteArray bytes;
        bool exists;
    } cases[] = {
        {"noise.avi", testmedia::noiseBytes(20000), true},
        {"cut.mp4", goodBytes.left(goodBytes.size() / 3), true},
        {"text.mkv", QByteArray("not a video\r\n").repeated(100), true},
        {"empty.webm", {}, true},
        {"tone.wav", testmedia::pcmWav(500), true},
        {"missing.avi", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.exists ? dir.write(c.name, c.bytes) : dir.file(c.name);
        QElapsedTimer clock;
        clock.start();
        const QString message = failureOf([&] { player.openVideo(path); });
        EXPECT_LT(clock.elapsed(), MediaPlayer::kOpenTimeoutMs + MediaPlayer::kLengthGraceMs + 1000);
        EXPECT_TRUE(message.startsWith("Cannot open the media file \"" + path + "\": ")) << message.toStdString();
        EXPECT_FALSE(player.isOpen());
        EXPECT_EQ(player.length(), 0);
        EXPECT_EQ(failureOf([&] { player.play(); }), "Cannot play: no media file is open.");
        EXPECT_TRUE(comesTo(Seen::Green));
    }
    player.openVideo(good);
    player.play();
    EXPECT_TRUE(comesTo(Seen::Red));
}

TEST(VideoProbeTest, ReadsTheLengthForTheVideoMemo)
{
    TempDir dir;
    const QString path = dir.file("clip.avi");
    ASSERT_EQ(testvideos::makeVideo(path, {kRed, kBlue}, 1000), QString());
    const auto facts = probeVideo(path);
    ASSERT_TRUE(facts.has_value());
    EXPECT_NEAR(facts->length, 2000, 120);

    mediafacts::setProbes({}, probeVideo);
    const qint64 kb = mediafacts::kilobytes(QFileInfo(path).size());
    EXPECT_EQ(mediafacts::videoMemoText(path),
              path + "\r\nFile size: " + QString::number(kb) + " Kb.\r\nFrames number: "
                  + QString::number(facts->length / 10) + "\r\nFile length: " + QString::number(facts->length));

    // Sound alone, or no medium at all: the memo keeps the path and size.
    for (const QString& other : {dir.write("tone.wav", testmedia::pcmWav(500)), dir.write("noise.avi", testmedia::noiseBytes(3000))}) {
        SCOPED_TRACE(other.toStdString());
        EXPECT_FALSE(probeVideo(other).has_value());
        EXPECT_EQ(mediafacts::videoMemoText(other).count("\r\n"), 1);
    }
    mediafacts::setProbes({}, {});
}
