#include <gtest/gtest.h>

#include <QElapsedTimer>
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
        {{0, 0}, Seen::Red},       {{153, 112}, Seen::Red},   {{153, 0}, Seen::Red},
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
