// The video test window, driven through its own handlers.
#include <gtest/gtest.h>

#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/TestMedia.h"
#include "platform/media/TestVideos.h"
#include "music/MusicPlaylist.h"
#include "saver/Tvideoform.h"
#include "saver/players/VideoPlayer.h"
#include "support/EventWait.h"
#include "support/TempDir.h"
#include "support/ToolMedia.h"

namespace {

// Each test gets a new temporary folder and a new window. Tests that loop show the same window
// again after it has been closed.
class VideoTestWindow : public ::testing::Test {
protected:
    // This uses EXPECT rather than ASSERT, so the path is returned and the test goes on even when
    // the clip could not be made.
    QString clip(int msEach = 1000)
    {
        const QString path = dir.file("clip.avi");
        const QString problem = testvideos::makeVideo(path, {Qt::red, Qt::blue}, msEach);
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        return path;
    }

    // Shows the window as the test command does, without its modal wait.
    bool show(const QString& video, bool restart = true, const QStringList& music = {})
    {
        // Music restart is always off, so a single track plays through only once.
        Project p;
        p.VideoPath = video;
        p.VideoRestart = restart;
        p.Music = music;
        p.MusicRestart = false;
        window.setProject(p);
        window.resize(320, 240);
        window.show();
        // The window must already be shown when FormShow runs. runHandler's result is what the
        // tests check: the broken-video test expects false when the open fails.
        return platform::runHandler("FormShow", [&] { window.FormShow(); });
    }

    // This calls Timer1Timer once directly instead of waiting for Timer1's 20 ms interval, so each
    // check runs with the cursor at a known point.
    void tickAt(QPoint offset)
    {
        QCursor::setPos(window.watch().startPosition() + offset);
        platform::runHandler("Timer1Timer", [&] { window.Timer1Timer(); });
    }

    TempDir dir;
    Tvideoform window;
};

TEST_F(VideoTestWindow, PlaysTheVideoFullScreenWithTheMusic)
{
    const QString song = dir.write("song.wav", testmedia::pcmWav(2000));
    ASSERT_TRUE(show(clip(), true, {song}));
    MediaPlayer& mpl = window.video().mpl();
    EXPECT_EQ(mpl.fileName(), dir.file("clip.avi"));
    EXPECT_EQ(mpl.display(), window.Panel1);
    EXPECT_EQ(mpl.displayRect(), QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->size()));
    EXPECT_TRUE(window.Timer1->isActive());
    EXPECT_EQ(window.Timer1->interval(), 20);
    EXPECT_EQ(window.mp->fileName(), song);
    EXPECT_EQ(window.Panel1->cursor().shape(), Qt::BlankCursor);

    // Closing the window releases the video, the music and the timer together.
    window.close();
    EXPECT_FALSE(mpl.isOpen());
    EXPECT_FALSE(window.mp->isOpen());
    EXPECT_FALSE(window.Timer1->isActive());
}

// A phone's portrait video (a landscape frame with a rotation in its container)
// stands upright in the full-screen rectangle, centred, black at the sides.
TEST_F(VideoTestWindow, APhoneVideoStandsUprightInItsShape)
{
    const QString landscape = dir.file("landscape.mp4");
    const QString phone = dir.file("phone.mp4");
    // Makes a 3 second red 320x180 clip. The 270 degree rotated copy should stand as a 9:16
    // picture.
    ASSERT_TRUE(toolmedia::run("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "color=red:s=320x180:d=3",
                                          "-c:v", "libx264", "-pix_fmt", "yuv420p", landscape}));
    ASSERT_TRUE(toolmedia::rotatedVideoCopy(landscape, phone, 270));
    ASSERT_TRUE(show(phone));
    // The picture of the video as drawn over the display rectangle (the test
    // window is smaller than the screen here).
    const QWidget* surface = window.Panel1->findChild<QWidget*>("videoSurface");
    ASSERT_TRUE(surface);
    // The box bounds every pixel whose red channel is above 128, that is, the picture itself
    // without its black sides.
    const auto pictureBox = [surface] {
        const QImage shown = const_cast<QWidget*>(surface)->grab().toImage();
        QRect box;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (qRed(shown.pixel(x, y)) > 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    // Waits up to 5 seconds for the first red frame to be drawn.
    ASSERT_TRUE(waitFor([&] { return !pictureBox().isEmpty(); }, 5000));
    const QRect box = pictureBox();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    ASSERT_EQ(surface->size(), screen);
    // Width over height, divided by 9/16, must lie within 5% of 1. For example, on a screen 1080
    // high the picture must be about 607 wide.
    EXPECT_NEAR(double(box.width()) / box.height() / (9.0 / 16.0), 1.0, 0.05) << box.width() << " x " << box.height();
    EXPECT_GE(box.height(), screen.height() - 2);
    // The picture's centre must lie within 2 pixels of the screen's horizontal middle.
    EXPECT_LE(std::abs(box.center().x() - screen.width() / 2), 2);
    window.close();
}

TEST_F(VideoTestWindow, TheCursor16PixelsAwayEndsTheTest)
{
    ASSERT_TRUE(show(clip()));
    // (15,-15) keeps the test running; (0,16) ends it and stops both the video and the timer.
    tickAt({15, -15});
    EXPECT_TRUE(window.isVisible());
    tickAt({0, 16});
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.video().mpl().isOpen());
    EXPECT_FALSE(window.Timer1->isActive());
}

TEST_F(VideoTestWindow, AKeyOrAClickOnTheVideoEndsTheTest)
{
    const QString video = clip();
    // Runs once with the key handler and once with the click handler, each time on the same window
    // shown anew.
    for (void (Tvideoform::*input)() : {&Tvideoform::FormKeyDown, &Tvideoform::Panel1MouseDown}) {
        ASSERT_TRUE(show(video));
        (window.*input)();
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(window.video().mpl().isOpen());
    }
}

TEST_F(VideoTestWindow, AtTheEndTheVideoStartsAgainOnlyWhenTicked)
{
    const QString video = clip(300);
    for (bool restart : {true, false}) {
        ASSERT_TRUE(show(video, restart));
        // Waits for the end in both cases. With restart ticked, the video is only expected to have
        // left its end after the extra tick.
        ASSERT_TRUE(waitFor([&] { return window.video().finished(); }, 3000));
        // The window's own timer has run meanwhile; one more tick with the cursor at rest.
        tickAt({0, 0});
        runEventsFor(100);
        EXPECT_EQ(window.video().finished(), !restart) << "restart ticked: " << restart;
        window.close();
    }
}

// One track without restart plays once; the watch still ends the test afterwards.
TEST_F(VideoTestWindow, TheMusicEndsButTheWatchGoesOn)
{
    // A 200 ms track reaches its end quickly, while the 2 second video and the watch keep going.
    const QString song = dir.write("song.wav", testmedia::pcmWav(200));
    ASSERT_TRUE(show(clip(), true, {song}));
    EXPECT_FALSE(window.music().isStepping()) << "a single track without restart plays once";
    // This waits until a non-zero length has been reached by the position. The 100 ms that follow
    // must not move it back.
    ASSERT_TRUE(waitFor([&] { return window.mp->length() > 0 && window.mp->position() >= window.mp->length(); }, 3000));
    runEventsFor(100);
    EXPECT_EQ(window.mp->position(), window.mp->length()) << "the track is not played again";
    EXPECT_TRUE(window.Timer1->isActive());
    tickAt({16, 0});
    EXPECT_FALSE(window.isVisible());
}

TEST_F(VideoTestWindow, AVideoThatCannotBeOpenedLeavesABlackWindowThatAKeyEnds)
{
    // 4000 bytes of noise that cannot be opened as a video.
    const QString broken = dir.write("broken.avi", testmedia::noiseBytes(4000));
    EXPECT_FALSE(show(broken)) << "the open error stops the show handler";
    EXPECT_FALSE(window.video().mpl().isOpen());
    EXPECT_FALSE(window.Timer1->isActive());
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::black));
    window.FormKeyDown();
    EXPECT_FALSE(window.isVisible());

    // The same window is shown again after the key ended it, this time to be ended by a click.
    EXPECT_FALSE(show(broken));
    window.Panel1MouseDown();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
