// The main window as an installed video saver, driven through its own handlers.
#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/TestMedia.h"
#include "platform/media/TestVideos.h"
#include "platform/password/PasswordSetting.h"
#include "project/ProjectFile.h"
#include "project/SaverDescriptor.h"
#include "saver/SaverWindow.h"
#include "saver/TScreenSaver.h"
#include "saver/players/VideoPlayer.h"
#include "support/EditorFixture.h"
#include "support/EventWait.h"

namespace {

// An installed video saver: "Show Saver.scr" beside its folder "Show Saver" holding clip.avi.
class VideoSaver : public EditorFixture {
protected:
    // The base SetUp runs first because both the saver folder and the config path are built from
    // its temporary `dir`. The config variable then points at a fresh folder under that dir, so
    // the saver reads its settings from this test's own config folder.
    void SetUp() override
    {
        EditorFixture::SetUp();
        qputenv("LUMARQ_CONFIG_DIR", dir.file("config").toLocal8Bit()); // no password setting
        QDir().mkpath(saverFolder());
    }
    // The variable is unset after the base teardown so that its value does not carry into the next
    // test run in the same process.
    void TearDown() override
    {
        EditorFixture::TearDown();
        qunsetenv("LUMARQ_CONFIG_DIR");
    }

    // The folder shares its name with "Show Saver.scr". Both the clip and the music are looked up
    // in this folder.
    QString saverFolder() { return dir.file("Program/Show Saver"); }

    // The clip shows red, then blue, for msEach milliseconds each. The default lasts 2 seconds,
    // and makeClip(300) gives a 600 ms clip whose end comes well inside the 3 second waits.
    void makeClip(int msEach = 1000)
    {
        const QString problem = testvideos::makeVideo(saverFolder() + "/clip.avi", {Qt::red, Qt::blue}, msEach);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    }

    // Kind "4"; the project names the video in a folder of the author's machine.
    void install(const char* exitOnMouse, const char* exitOnKey, bool restart = true, const QStringList& music = {})
    {
        // Only the kind "4" and the two exit flags vary here; the other descriptor fields always
        // hold the same values.
        writeDescriptor(saverFolder() + "/info2.dat", SaverDescriptor{"4", "", "", "", "T", exitOnMouse, exitOnKey, "1"});
        Project p;
        // This path does not exist on the test machine. The first test expects the saver to open
        // clip.avi from its own folder, keeping only the file name. The music path
        // "e:\tunes\song.wav" is handled the same way and becomes song.wav.
        p.VideoPath = "d:\\clips\\clip.avi";
        p.VideoRestart = restart;
        p.Music = music;
        WriteProjectFile(saverFolder() + "/info.dat", p);
    }

    // Precondition: the saver's player must be a VideoPlayer, or this dereferences null. The first
    // test checks this with ASSERT_NE before using it.
    VideoPlayer& video() { return *dynamic_cast<VideoPlayer*>(saver().player()); }
    MediaPlayer& mpl() { return video().mpl(); }

    // The cursor away from where it was when the video started, for a few polls of the watch.
    void watch(QPoint offset)
    {
        // Each offset is measured from the start position, not added to the previous one. So
        // watch({15,15}) followed by watch({-15,0}) tests two separate points, each against the
        // start.
        QCursor::setPos(saver().VideoWatch.startPosition() + offset);
        runEventsFor(80);
    }
};

TEST_F(VideoSaver, PlaysTheVideoOfTheSaverFolderOverTheWholeScreenWithTheMusic)
{
    makeClip();
    dir.write("Program/Show Saver/song.wav", testmedia::pcmWav(1000));
    install("1", "1", true, {"e:\\tunes\\song.wav"});
    start({"/s"});
    ASSERT_NE(dynamic_cast<VideoPlayer*>(saver().player()), nullptr);
    // The expected path is the saver folder, the native separator, and the file name taken from
    // the project's foreign path.
    EXPECT_EQ(video().path(), saverFolder() + QDir::separator() + "clip.avi");
    EXPECT_TRUE(mpl().isOpen());
    EXPECT_TRUE(mpl().hasVideo());
    EXPECT_EQ(mpl().display(), saver().videopanel);
    EXPECT_EQ(mpl().displayRect(), QRect(QPoint(0, 0), QGuiApplication::primaryScreen()->size()));
    EXPECT_TRUE(saver().videopanel->isVisible());
    EXPECT_EQ(saver().videopanel->geometry(), saver().rect());
    EXPECT_EQ(saver().videopanel->cursor().shape(), Qt::BlankCursor);
    EXPECT_TRUE(saver().Timer5->isActive());
    // A position above 200 ms within 3 seconds shows that the video actually advances, not merely
    // that it opened.
    EXPECT_TRUE(waitFor([&] { return mpl().position() > 200; }, 3000));
    EXPECT_EQ(saver().mp2->fileName(), saverFolder() + QDir::separator() + "song.wav") << "the music plays beside the video";
}

// "/p 0" runs the preview. Even after the window grows, and after a cursor 100 pixels away, a
// click and a key, both the window and the video stay.
TEST_F(VideoSaver, APreviewDrawsIntoTheTopLeft154By113AndIgnoresInput)
{
    makeClip();
    install("1", "1");
    start({"/p", "0"});
    // This is checked before the resize: the preview's display rectangle is fixed at 154 by 113
    // from the start.
    EXPECT_EQ(mpl().displayRect(), QRect(0, 0, 154, 113));
    saver().resize(300, 220);
    EXPECT_EQ(saver().videopanel->geometry(), QRect(0, 0, 300, 220)) << "the panel follows the window";
    watch({100, 100});
    saver().videopanelMouseDown();
    saver().FormKeyDown();
    EXPECT_TRUE(saver().isVisible());
    EXPECT_TRUE(mpl().isOpen());
}

// The watch compares the cursor with where it was when the video started: 15 pixels
// away it goes on, 16 end the saver.
TEST_F(VideoSaver, TheMouseWatchEndsTheSaverAt16Pixels)
{
    // One round moves 16 along x, the other 16 up along y. Together with (15,15) going on, even
    // though that point lies about 21 pixels away in a straight line, this shows the limit is 16
    // on either axis, not a straight-line distance.
    makeClip();
    for (QPoint far : {QPoint(16, 0), QPoint(0, -16)}) {
        install("1", "0");
        start({"/s"});
        watch({15, 15});
        watch({-15, 0});
        EXPECT_TRUE(saver().isVisible());
        watch(far);
        EXPECT_FALSE(saver().isVisible());
        EXPECT_FALSE(saver().Timer5->isActive());
        // Resetting program lets the next round install and start the saver anew within the same
        // test.
        program.reset();
    }
    // With both flags "0", a move of 200 pixels, a click and a key must all leave the saver
    // running.
    install("0", "0");
    start({"/s"});
    watch({200, 200});
    saver().videopanelMouseDown();
    saver().FormKeyDown();
    EXPECT_TRUE(saver().isVisible()) << "with both exit flags off no input ends the saver";
}

TEST_F(VideoSaver, AClickOnTheVideoOrAKeyEndsTheSaverAsTheFlagsAllow)
{
    makeClip();
    // The flags are exit on mouse "1" and exit on key "0": the key is ignored first, and then the
    // click ends the saver. The second half swaps the flags.
    install("1", "0");
    start({"/s"});
    saver().FormKeyDown();
    EXPECT_TRUE(saver().isVisible());
    platform::runHandler("videopanelMouseDown", [&] { saver().videopanelMouseDown(); });
    EXPECT_FALSE(saver().isVisible());
    EXPECT_FALSE(saver().Timer5->isActive());
    program.reset();

    install("0", "1");
    start({"/s"});
    saver().videopanelMouseDown();
    EXPECT_TRUE(saver().isVisible());
    platform::runHandler("FormKeyDown", [&] { saver().FormKeyDown(); });
    EXPECT_FALSE(saver().isVisible());
}

// A refused password leaves the saver playing with its watch off; a click asks again.
TEST_F(VideoSaver, ARefusedPasswordKeepsTheVideoPlayingWithTheWatchOff)
{
    makeClip();
    install("1", "1");
    start({"/s"});
    // The option is switched on only after the start, so the start itself sees the fresh config
    // without a password.
    platform::setScreenSaveUsePassword(true);
    int prompts = 0;
    // The prompt is replaced by a counter that always cancels. The prompt count shows when the
    // saver asks: once from the watch, never again while the watch is stopped, then once more on a
    // click.
    saver().ScreenSaver1->askPassword = [&](QWidget*) -> std::optional<QString> {
        ++prompts;
        return std::nullopt; // cancelled
    };
    watch({16, 0});
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(saver().isVisible());
    EXPECT_FALSE(saver().Timer5->isActive());
    EXPECT_TRUE(mpl().isOpen());
    watch({40, 40});
    EXPECT_EQ(prompts, 1) << "the watch stays off";
    saver().videopanelMouseDown();
    EXPECT_EQ(prompts, 2);
    EXPECT_TRUE(saver().isVisible());
    // The option is switched off again so it does not remain set for later tests.
    platform::setScreenSaveUsePassword(false);
}

// name becomes the suffix of the instantiated test name, through the lambda in
// INSTANTIATE_TEST_SUITE_P.
struct RestartCase {
    const char* name;
    const char* exitOnMouse;
    bool restart;
};

class VideoSaverRestart : public VideoSaver, public ::testing::WithParamInterface<RestartCase> {};

// The restart at the end runs whatever the exit-on-mouse flag says.
TEST_P(VideoSaverRestart, AtTheEndTheVideoStartsAgainWhenTicked)
{
    makeClip(300);
    install(GetParam().exitOnMouse, "1", GetParam().restart);
    start({"/s"});
    ASSERT_TRUE(mpl().isOpen());
    // The saver's own timers run: the end comes, and with the restart ticked the video plays on.
    ASSERT_TRUE(waitFor([&] { return mpl().position() > 100; }, 3000));
    int restarts = 0;
    qint64 last = mpl().position();
    waitFor([&] {
        const qint64 now = mpl().position();
        // A restart is a drop of more than 100 ms below the previous sample. For example, going
        // from 580 to 20 counts, because 20 + 100 < 580. A small step back, such as 500 to 450,
        // does not count.
        if (now + 100 < last)
            ++restarts;
        last = now;
        // The wait stops at the first restart, or, with restart unticked, once the video has
        // finished. Its result is not checked; the expectations below decide the outcome.
        return restarts > 0 || (!GetParam().restart && video().finished());
    }, 3000);
    // A further 300 ms, half the clip, gives a video that must stay at its end the time to restart
    // by mistake.
    runEventsFor(300);
    if (GetParam().restart) {
        EXPECT_GT(restarts, 0) << "the video did not start again";
        EXPECT_FALSE(video().finished());
    } else {
        EXPECT_EQ(restarts, 0);
        EXPECT_TRUE(video().finished()) << "the video stays at its end";
    }
}

INSTANTIATE_TEST_SUITE_P(VideoSaver, VideoSaverRestart,
                         ::testing::Values(RestartCase{"TickedWithMouseExit", "1", true},
                                           RestartCase{"TickedWithoutMouseExit", "0", true},
                                           RestartCase{"NotTicked", "1", false}),
                         [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

// A damaged video leaves a black panel; the watch does not start, and a key or a click still ends the saver.
TEST_F(VideoSaver, AVideoThatCannotBeOpenedLeavesABlackPanelThatInputEnds)
{
    // 5000 bytes of noise under the expected name, so the clip cannot be opened.
    dir.write("Program/Show Saver/clip.avi", testmedia::noiseBytes(5000));
    install("1", "1");
    start({"/s"});
    EXPECT_FALSE(mpl().isOpen());
    EXPECT_FALSE(saver().Timer5->isActive());
    EXPECT_TRUE(saver().videopanel->isVisible());
    const QImage shown = saver().grab().toImage();
    // Only the centre pixel of the grabbed window is compared with black.
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::black));
    platform::runHandler("FormKeyDown", [&] { saver().FormKeyDown(); });
    EXPECT_FALSE(saver().isVisible());
    program.reset();

    install("1", "0");
    start({"/s"});
    platform::runHandler("videopanelMouseDown", [&] { saver().videopanelMouseDown(); });
    EXPECT_FALSE(saver().isVisible());
}

} // namespace
