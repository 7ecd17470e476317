/*
 * Plays generated SWF movies in a FlashPlayer on a real X11 window and judges the results by
 * reading screen pixels through X11Probe. The fixture builds a 320 x 240 KeyWindow with the player
 * filling it and paints the player's background a known grey. It waits for that grey before each
 * test starts. Tests write movies to a temporary directory, load them, and poll colours at chosen
 * points with waitFor or holds. They cover each compression, looping, stop and rewind, scaling,
 * damaged files, endless scripts, version checks, network isolation, keyboard focus, the hidden
 * cursor and the right-click menu.
 */
#include <gtest/gtest.h>

#include "platform/flash/FlashPlayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTcpServer>
#include <QTest>
#include <QWidget>

#include <X11/keysym.h>

#include <functional>
#include <memory>

#include "TestSwf.h"
#include "saver/X11Probe.h"
#include "support/EventWait.h"
#include "support/TempDir.h"

using platform::FlashPlayer;

namespace {

bool onX11()
{
    // The probe reads pixels from an X window, so every fixture test needs xcb.
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The web engine starts, Ruffle compiles, then the first frame shows: generous on a busy machine.
constexpr int kFirstFrameMs = 30000;
// Bounds a change while a movie already shows, once the engine has started.
constexpr int kChangeMs = 10000;
const QColor kEmpty(90, 90, 90); // the control's own colour, shown without a movie
const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255);

bool near(QRgb shown, const QColor& wanted)
{
    // Each channel may be off by up to 8 to allow for scaling and blending. For example, (250, 4,
    // 0) counts as red but (240, 0, 0) does not.
    return qAbs(qRed(shown) - wanted.red()) <= 8 && qAbs(qGreen(shown) - wanted.green()) <= 8 &&
           qAbs(qBlue(shown) - wanted.blue()) <= 8;
}

testswf::Movie redGreenBlue()
{
    testswf::Movie movie;
    movie.frames = {kRed, kGreen, kBlue};
    // Three frames at 8 fps make one pass last 375 ms.
    movie.framesPerSecond = 8;
    return movie;
}

// A window that keeps the keys it receives.
class KeyWindow : public QWidget {
public:
    // Counts key presses that reach the window, used by KeysReachTheWindowNotTheMovie.
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

class FlashPlayerOnX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!onX11())
            GTEST_SKIP() << "needs the xcb platform (an X server)";
        // The probe must report no problem, or no pixel reading later would mean anything.
        ASSERT_TRUE(probe_.problem().isEmpty()) << probe_.problem().toStdString();
        // Each test closes its window; that must not end the event loops of the next.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        window_ = std::make_unique<KeyWindow>();
        window_->setGeometry(40, 40, 320, 240);
        // The player is a child of window_, so deleting the window also deletes the player.
        player_ = new FlashPlayer(window_.get());
        QPalette palette = player_->palette();
        // A Window colour of kEmpty makes an empty control recognisable on screen.
        palette.setColor(QPalette::Window, kEmpty);
        player_->setPalette(palette);
        player_->setGeometry(0, 0, 320, 240);
        window_->show();
        // Waiting for the grey ensures the window is mapped and painted, so the first probes do
        // not read whatever was beneath it.
        ASSERT_TRUE(waitFor([&] { return shownIs(kEmpty); }, 5000));
    }

    QString movieFile(const QByteArray& bytes)
    {
        // Each call writes a fresh name (movie1.swf, movie2.swf, ...), so the player never gets
        // the same path twice in one test.
        return dir_.write(QStringLiteral("movie%1.swf").arg(++movies_), bytes);
    }

    QRgb shownAt(QPoint point) const
    {
        // Reads one pixel of the window. If the probe returns nothing, the result is 0, which
        // near() then compares like any other colour.
        const auto colours = probe_.colours(std::uint32_t(window_->winId()), {point});
        return colours && !colours->isEmpty() ? colours->first() : QRgb(0);
    }
    bool shownIs(const QColor& colour, QPoint point = QPoint(160, 120)) const
    {
        return near(shownAt(point), colour);
    }
    // A frame of redGreenBlue(), not the black of a page that is still loading.
    bool showsRedGreenBlue() const { return shownIs(kRed) || shownIs(kGreen) || shownIs(kBlue); }
    bool waitForColour(const QColor& colour, int boundMs, QPoint point = QPoint(160, 120))
    {
        return waitFor([&] { return shownIs(colour, point); }, boundMs);
    }
    // Whether `colour` stays on screen for all of `ms`.
    bool holds(const QColor& colour, int ms)
    {
        bool held = true;
        QElapsedTimer clock;
        clock.start();
        // The predicate ends the wait as soon as the colour is lost, and held stays false from
        // then on. The bound allows one second beyond ms for slow polling.
        waitFor([&] {
            held = held && shownIs(colour);
            return !held || clock.elapsed() >= ms;
        }, ms + 1000);
        return held;
    }

    // The web engine's view inside the control (the test links no web engine).
    QWidget* engineView() const
    {
        // findChildren searches recursively. The view is matched by class name and is null before
        // the engine view exists.
        for (QWidget* child : player_->findChildren<QWidget*>())
            if (child->inherits("QWebEngineView"))
                return child;
        return nullptr;
    }

    X11Probe probe_;
    TempDir dir_;
    int movies_ = 0;
    std::unique_ptr<KeyWindow> window_;
    // A non-owning pointer; the window owns the player.
    FlashPlayer* player_ = nullptr;
};

TEST_F(FlashPlayerOnX11, PlaysEachCompressionFrameByFrameAndLoops)
{
    const QByteArray plain = testswf::plain(redGreenBlue());
    // All three are the same movie; SCOPED_TRACE labels any failure with the first three bytes,
    // the signature.
    for (const QByteArray& file : {plain, testswf::zlibCompressed(plain), testswf::lzmaCompressed(plain)}) {
        SCOPED_TRACE(file.left(3).toStdString());
        player_->setMovie(movieFile(file));
        // totalFrames is known right after setMovie, before the engine shows anything.
        EXPECT_EQ(player_->totalFrames(), 3);
        EXPECT_TRUE(player_->playing());
        // Asserting on the first red stops the loop early if the movie never starts, instead of
        // letting every later check time out.
        ASSERT_TRUE(waitForColour(kRed, kFirstFrameMs));
        EXPECT_TRUE(waitForColour(kGreen, kChangeMs));
        EXPECT_TRUE(waitForColour(kBlue, kChangeMs));
        EXPECT_TRUE(waitForColour(kRed, kChangeMs)) << "after the last frame comes the first again";
    }
}

// The engine composes in software: a movie plays without the OpenGL driver ever loaded,
// and the programs started afterwards (the 3D engine) still find OpenGL as they would.
TEST_F(FlashPlayerOnX11, PlaysWithoutTheOpenGLDriverAndLeavesOpenGLToLaterPrograms)
{
    player_->setMovie(movieFile(testswf::plain(redGreenBlue())));
    ASSERT_TRUE(waitFor([&] { return showsRedGreenBlue(); }, kFirstFrameMs));
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    // Mesa's driver: a *_dri.so on Debian 12, libgallium since Mesa 24.2 (Debian 13).
    EXPECT_FALSE(mapped.contains("_dri.so") || mapped.contains("libgallium")) << "an OpenGL driver is loaded";
    EXPECT_FALSE(mapped.contains("libLLVM")) << "the OpenGL driver's compiler is loaded";
    // Any variable set here would be inherited by programs started later.
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) << "a later program would get no OpenGL";
}

TEST_F(FlashPlayerOnX11, TheSaversSetUpWithoutLoopStopsOnTheLastFrame)
{
    player_->setMovie(movieFile(testswf::lzmaCompressed(testswf::plain(redGreenBlue()))));
    // Stop, rewind, loop off, menu off, low quality, then play, the order the test's name calls
    // the saver's set-up. With loop off, the movie should end on blue.
    player_->stopPlay();
    player_->stop();
    player_->rewind();
    player_->setLoop(false);
    player_->setMenu(false);
    player_->setQuality2(QStringLiteral("Low"));
    player_->play();
    EXPECT_EQ(player_->quality2(), QStringLiteral("Low"));
    ASSERT_TRUE(waitForColour(kBlue, kFirstFrameMs));
    EXPECT_TRUE(holds(kBlue, 1500)) << "four times the movie's length";
}

TEST_F(FlashPlayerOnX11, AStopActionHoldsItsFrame)
{
    testswf::Movie movie = redGreenBlue();
    // The movie's own stop action holds it on the second frame, green.
    movie.stopOnFrame = 2;
    player_->setMovie(movieFile(testswf::plain(movie)));
    ASSERT_TRUE(waitForColour(kGreen, kFirstFrameMs));
    EXPECT_TRUE(holds(kGreen, 1500));
}

TEST_F(FlashPlayerOnX11, StopPlayHoldsTheFrameAndPlayGoesOn)
{
    testswf::Movie movie = redGreenBlue();
    // At 4 fps a frame lasts 250 ms, so the 400 ms wait after stopPlay is longer than one frame
    // before the held colour is sampled.
    movie.framesPerSecond = 4;
    player_->setMovie(movieFile(testswf::plain(movie)));
    ASSERT_TRUE(waitForColour(kGreen, kFirstFrameMs));
    player_->stopPlay();
    EXPECT_FALSE(player_->playing());
    runEventsFor(400);
    const QRgb stopped = shownAt(QPoint(160, 120));
    // Whatever frame showed at the stop becomes the reference. Playing again must move away from
    // it within kChangeMs.
    EXPECT_TRUE(holds(QColor(stopped), 1500));
    player_->setPlaying(true);
    EXPECT_TRUE(player_->playing());
    EXPECT_TRUE(waitFor([&] { return !near(shownAt(QPoint(160, 120)), QColor(stopped)); }, kChangeMs));
}

TEST_F(FlashPlayerOnX11, RewindGoesBackToTheFirstFrame)
{
    player_->setLoop(false);
    player_->setMovie(movieFile(testswf::plain(redGreenBlue())));
    ASSERT_TRUE(waitForColour(kBlue, kFirstFrameMs));
    // Blue for 700 ms, close to two passes of 375 ms, shows the movie stopped at its end before
    // rewind.
    ASSERT_TRUE(holds(kBlue, 700));
    player_->rewind();
    player_->play();
    EXPECT_TRUE(waitForColour(kRed, kChangeMs));
    EXPECT_TRUE(waitForColour(kBlue, kChangeMs));
}

TEST_F(FlashPlayerOnX11, KeepsTheStagesProportionsAndItsBackground)
{
    testswf::Movie wide;
    wide.widthPixels = 200;
    wide.heightPixels = 100; // 320 x 160 in the 320 x 240 control, 40 pixels above and below
    wide.background = QColor(200, 100, 50);
    wide.frames = {kRed};
    player_->setMovie(movieFile(testswf::plain(wide)));
    ASSERT_TRUE(waitForColour(kRed, kFirstFrameMs));
    // x = 2 lies on the stage because it spans the full width. The points at y = 10 and y = 230
    // fall in the 40-pixel bands.
    EXPECT_TRUE(shownIs(kRed, QPoint(2, 120))) << "the stage spans the width";
    EXPECT_TRUE(shownIs(wide.background, QPoint(160, 10))) << "above the stage: the movie's background";
    EXPECT_TRUE(shownIs(wide.background, QPoint(160, 230)));
    // The band must turn to the control's blue while the stage stays red.
    player_->setBackgroundColor(0x0000ff);
    EXPECT_TRUE(waitForColour(kBlue, kChangeMs, QPoint(160, 10))) << "a background of the control's own";
    EXPECT_TRUE(waitForColour(kRed, kChangeMs));
}

TEST_F(FlashPlayerOnX11, AMovieWithADamagedHeaderLeavesTheControlEmpty)
{
    const QByteArray good = testswf::plain(redGreenBlue());
    QByteArray lying = testswf::zlibCompressed(good);
    // Overwrites the stated length in bytes 4 to 7 with 5 (little-endian), smaller than any
    // header, while the zlib stream stays intact.
    lying[4] = 5, lying[5] = lying[6] = lying[7] = 0;
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"wrong signature", "GWS" + good.mid(3)},
        {"header cut off", good.left(14)},
        {"stated length shorter than the header", lying},
        {"missing file", QByteArray()},
    };
    // Each case first waits for a good movie to play, so the check shows that a damaged movie
    // clears a playing one, not just that it never starts.
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        player_->setMovie(movieFile(good));
        ASSERT_TRUE(waitFor([&] { return showsRedGreenBlue(); }, kFirstFrameMs));
        // An empty entry stands for a path in the directory that was never written.
        player_->setMovie(damaged.file.isEmpty() ? dir_.file(QStringLiteral("missing.swf")) : movieFile(damaged.file));
        EXPECT_EQ(player_->totalFrames(), 0);
        EXPECT_TRUE(waitForColour(kEmpty, kChangeMs));
        EXPECT_TRUE(holds(kEmpty, 1000));
    }
}

// A movie whose header reads but whose body is cut or garbage plays what it can: no
// frame of it, no message of the player's own, one plain colour.
TEST_F(FlashPlayerOnX11, AMovieWithADamagedBodyShowsNoFrameAndNoMessage)
{
    const QByteArray good = testswf::plain(redGreenBlue());
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"zlib stream cut after the header", testswf::zlibCompressed(good).left(40)},
        {"garbage after the header", good.left(8 + 10 + 4) + QByteArray(300, char(0xff))},
        {"a tag longer than the file", good.left(8 + 10 + 4) + QByteArray("\xff\x0a\xff\xff\xff\x7f", 6)},
    };
    const QList<QPoint> spread{{5, 5}, {160, 120}, {315, 235}, {60, 200}, {250, 40}};
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        // Each of these files keeps a header that still reads, so totalFrames reports the header's
        // 3 frames even though the body is damaged.
        player_->setMovie(movieFile(damaged.file));
        EXPECT_EQ(player_->totalFrames(), 3);
        // Three seconds lets whatever the body can play show before sampling.
        runEventsFor(3000);
        // Five points cover the corners, the centre and spots between them. All must show one
        // colour, and none may be near a frame colour.
        const auto shown = probe_.colours(std::uint32_t(window_->winId()), spread);
        ASSERT_TRUE(shown);
        for (const QRgb colour : *shown) {
            EXPECT_EQ(colour, shown->first());
            for (const QColor& frame : {kRed, kGreen, kBlue})
                EXPECT_FALSE(near(colour, frame));
        }
    }
}

TEST_F(FlashPlayerOnX11, AScriptThatNeverEndsDoesNotHoldUpTheWindow)
{
    testswf::Movie endless = redGreenBlue();
    endless.endlessScript = true;
    player_->setMovie(movieFile(testswf::plain(endless)));
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // Ticks come from the test's own event loop. Four seconds at 100 ms would give 40 ticks, so at
    // least 30 shows the loop kept running while the script looped.
    timer.start(100);
    runEventsFor(4000);
    EXPECT_GE(ticks, 30);
    QElapsedTimer clock;
    clock.start();
    // Deleting the player must take less than 2 s despite the running script. player_ is nulled
    // afterwards so nothing uses the deleted player.
    delete player_;
    player_ = nullptr;
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST_F(FlashPlayerOnX11, MoviesAreToldThePlayersFlashVersion)
{
    EXPECT_EQ(FlashPlayer::flashVersion(), 32);
    testswf::Movie movie = redGreenBlue(); // green: $version names it; blue: it does not
    // With the check set to the reported version, the movie's own comparison should match, so it
    // holds green.
    movie.versionCheck = FlashPlayer::flashVersion();
    player_->setMovie(movieFile(testswf::zlibCompressed(testswf::plain(movie))));
    ASSERT_TRUE(waitForColour(kGreen, kFirstFrameMs));
    EXPECT_TRUE(holds(kGreen, 500));
    movie.versionCheck = FlashPlayer::flashVersion() + 1; // the check itself can fail
    player_->setMovie(movieFile(testswf::plain(movie)));
    EXPECT_TRUE(waitForColour(kBlue, kChangeMs));
}

TEST_F(FlashPlayerOnX11, AMovieReachesNeitherTheNetworkNorOtherFiles)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    testswf::Movie movie = redGreenBlue();
    movie.frames = {kGreen};
    // On its first frame the movie opens a page and loads a movie, both from the local server.
    movie.openUrlOnFirstFrame = base + QStringLiteral("page");
    movie.loadMovieOnFirstFrame = base + QStringLiteral("movie.swf");
    player_->setMovie(movieFile(testswf::plain(movie)));
    ASSERT_TRUE(waitForColour(kGreen, kFirstFrameMs));
    testswf::Movie local = movie;
    local.openUrlOnFirstFrame.clear();
    local.loadMovieOnFirstFrame = QStringLiteral("file://") + movieFile(testswf::plain(redGreenBlue()));
    player_->setMovie(movieFile(testswf::plain(local)));
    runEventsFor(2000);
    // Two seconds of events gave any request time to arrive; no pending connection means neither
    // movie reached the server.
    EXPECT_FALSE(server.hasPendingConnections());
    EXPECT_TRUE(holds(kGreen, 500)) << "the red-green-blue movie did not load over it";
}

TEST_F(FlashPlayerOnX11, KeysReachTheWindowNotTheMovie)
{
    player_->setMovie(movieFile(testswf::plain(redGreenBlue())));
    ASSERT_TRUE(waitFor([&] { return showsRedGreenBlue(); }, kFirstFrameMs));
    const QPoint centre = window_->mapToGlobal(QPoint(160, 120));
    // The click lands on the movie. Focusing the window afterwards and pressing space then checks
    // that keys still reach the KeyWindow rather than the movie.
    probe_.click(centre);
    runEventsFor(300);
    probe_.focus(std::uint32_t(window_->winId()));
    ASSERT_TRUE(probe_.pressKey(XK_space));
    EXPECT_TRUE(waitFor([&] { return window_->keys > 0; }, 3000));
}

TEST_F(FlashPlayerOnX11, HidesTheCursorOverTheMovie)
{
    player_->setCursorHidden(true);
    player_->setMovie(movieFile(testswf::plain(redGreenBlue())));
    ASSERT_TRUE(waitFor([&] { return showsRedGreenBlue(); }, kFirstFrameMs));
    QWidget* view = engineView();
    ASSERT_TRUE(view && view->focusProxy());
    const QPoint inside = window_->mapToGlobal(QPoint(100, 100));
    // The pointer moves in five small steps with events in between, so the view receives motion to
    // act on.
    for (int step = 0; step < 5; ++step) {
        probe_.movePointer(inside + QPoint(step * 7, step * 5));
        runEventsFor(100);
    }
    // The shape is read from the engine view's focus proxy, which must exist, as asserted above.
    EXPECT_TRUE(waitFor([&] { return view->focusProxy()->cursor().shape() == Qt::BlankCursor; }, kChangeMs));
    player_->setCursorHidden(false);
    for (int step = 0; step < 5; ++step) {
        // Moves back along the same path, now with the cursor no longer hidden.
        probe_.movePointer(inside - QPoint(step * 7, step * 5));
        runEventsFor(100);
    }
    EXPECT_TRUE(waitFor([&] { return view->focusProxy()->cursor().shape() != Qt::BlankCursor; }, kChangeMs));
}

TEST_F(FlashPlayerOnX11, TheRightClickMenuFollowsMenu)
{
    testswf::Movie movie;
    movie.frames = {kRed};
    const QPoint inside(60, 60);
    const QPoint belowRight(110, 100); // where a menu opened at `inside` would lie
    for (const bool menu : {false, true}) {
        SCOPED_TRACE(menu ? "menu" : "no menu");
        player_->setMenu(menu);
        player_->setMovie(movieFile(testswf::plain(movie)));
        // Waiting for red at belowRight proves that spot shows the movie before the click, so a
        // colour change there can only come from a menu.
        ASSERT_TRUE(waitForColour(kRed, kFirstFrameMs, belowRight));
        QWidget* view = engineView();
        ASSERT_TRUE(view && view->focusProxy());
        QTest::mouseClick(view->focusProxy(), Qt::RightButton, {}, inside);
        // Opened means belowRight stopped being red within 2 s; that must match the menu setting.
        const bool opened = waitFor([&] { return !shownIs(kRed, belowRight); }, 2000);
        EXPECT_EQ(opened, menu);
        // Escape and a click far from inside close any menu, so the next round starts with none
        // open.
        QTest::keyClick(view->focusProxy(), Qt::Key_Escape);
        QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, QPoint(300, 220));
    }
}

} // namespace
