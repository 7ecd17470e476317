/*
 * Runs the engine full screen through EngineFixture and checks what a user sees and what ends the
 * show. Each test lays out the working folder or uses the fixture's default, starts the engine,
 * and waits for its "Started" window. It then acts through the probe by focusing, pressing keys or
 * moving the pointer. Last it waits for the exit and checks the code and standard error. Freezing
 * the clock makes stillFrame reachable when frames must be compared.
 */
#include "EngineFixture.h"
#include "scene3d/SceneProfile.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <functional>

#include <X11/keysym.h>

namespace {

class EngineRunTest : public EngineFixture {};

} // namespace

TEST_F(EngineRunTest, StartedCoversTheScreenAndAKeyEndsItWithCodeZero)
{
    probe().movePointer({300, 200}); // resting over the screen the show will cover: moving it would end the show
    start();
    const auto window = waitForStartedWindow();
    ASSERT_TRUE(window) << standardError().toStdString();
    EXPECT_EQ(window->geometry, QRect(QPoint(0, 0), kScreen));
    // Polls for up to 10 s, 100 tries of 100 ms, until a capture holds more than eight coarse
    // colours.
    int colours = 0;
    for (int wait = 0; wait < 100 && colours <= 8; ++wait, QThread::msleep(100))
        colours = coarseColourCount(capture());
    EXPECT_GT(colours, 8) << "no scene on the screen";
    // A short pause before reading the cursor image.
    QThread::msleep(300);
    const std::optional<bool> hidden = cursorHidden();
    ASSERT_TRUE(hidden.has_value()) << "the X server tells no cursor image";
    EXPECT_TRUE(*hidden) << "the pointer shows over the scene";
    // The window is focused first so the key press reaches the engine and not whatever held the
    // focus.
    probe().focus(window->id);
    ASSERT_TRUE(probe().pressKey(XK_a));
    ASSERT_TRUE(endsWithin(5000));
    EXPECT_EQ(engine().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(exitCode(), 0);
    // After the exit no top-level window of the process may remain.
    EXPECT_TRUE(probe().topLevelsOf(engine().processId()).isEmpty());
}

TEST_F(EngineRunTest, TheMouseEndsItByAButtonOrAMoveOfMoreThanAFewPixels)
{
    // how far the pointer moves (0: a click instead), whether that ends the show
    const struct { int move; bool ends; } cases[] = {{2, false}, {40, true}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move);
        probe().movePointer({320, 240});
        start();
        const auto window = waitForStartedWindow();
        ASSERT_TRUE(window) << standardError().toStdString();
        // The pause gives the engine time to be ready before the pointer moves.
        QThread::msleep(500);
        probe().movePointer({321, 240}); // the engine learns where the pointer rests
        QThread::msleep(300);
        if (c.move == 0)
            probe().click({321, 240});
        else
            probe().movePointer({321 + c.move, 240});
        EXPECT_EQ(endsWithin(3000), c.ends);
        if (c.ends)
            EXPECT_EQ(exitCode(), 0);
        else
            EXPECT_TRUE(startedWindowShown());
        // Each case ends its engine here, so one that is still running never carries into the next
        // case.
        engine().kill();
        engine().waitForFinished(3000);
    }
}

TEST_F(EngineRunTest, SpaceChangesTheViewWithTheCameraOptionAndEndsItWithout)
{
    for (const bool camera : {true, false}) {
        SCOPED_TRACE(camera);
        RunSettings changed = settings;
        changed.cameraChange = camera;
        writeSettings(changed);
        // A clock frozen at 4 s stops the scene moving, so stillFrame can find two equal captures
        // before and after the space press.
        start({}, 4.0);
        const auto window = waitForStartedWindow();
        ASSERT_TRUE(window) << standardError().toStdString();
        const QImage before = stillFrame();
        probe().focus(window->id);
        ASSERT_TRUE(probe().pressKey(XK_space));
        if (camera) {
            EXPECT_FALSE(endsWithin(1500));
            EXPECT_TRUE(startedWindowShown());
            // More than 5 % of the pixels must change for the view to count as changed.
            EXPECT_GT(differingShare(before, stillFrame()), 0.05) << "the view stayed the same";
            // Escape ends the camera case, so both cases reach the same exit check.
            ASSERT_TRUE(probe().pressKey(XK_Escape));
        }
        ASSERT_TRUE(endsWithin(5000));
        EXPECT_EQ(exitCode(), 0);
    }
}

TEST_F(EngineRunTest, AskingFirstItWaitsForQuitAndCarriesOnWhenRefused)
{
    start({"--ask-before-quit"});
    const auto window = waitForStartedWindow();
    ASSERT_TRUE(window) << standardError().toStdString();
    probe().focus(window->id);
    // Presses Return and reads standard output until a newline arrives, for up to 5 s in 100 ms
    // waits.
    const auto askedAfterKey = [&] {
        EXPECT_TRUE(probe().pressKey(XK_Return));
        QByteArray said;
        for (int wait = 0; wait < 50 && !said.contains('\n'); ++wait) {
            engine().waitForReadyRead(100);
            said += standardOutput();
        }
        return said;
    };
    EXPECT_EQ(askedAfterKey(), "quit?\n");
    EXPECT_FALSE(endsWithin(1000));
    EXPECT_TRUE(startedWindowShown());

    // "stay" refuses: the engine keeps running and asks again at the next key.
    engine().write("stay\n");
    EXPECT_FALSE(endsWithin(1000));
    EXPECT_TRUE(startedWindowShown());

    EXPECT_EQ(askedAfterKey(), "quit?\n");
    engine().write("quit\n");
    ASSERT_TRUE(endsWithin(5000));
    EXPECT_EQ(exitCode(), 0);
}

TEST_F(EngineRunTest, AskingFirstItEndsWhenNobodyIsLeftToAnswer)
{
    start({"--ask-before-quit"});
    const auto window = waitForStartedWindow();
    ASSERT_TRUE(window) << standardError().toStdString();
    probe().focus(window->id);
    // Closing the pipe gives the engine end-of-file on standard input. It must still wait for a
    // key before it decides to end.
    engine().closeWriteChannel();
    EXPECT_FALSE(endsWithin(1000)) << "it must not end before it is asked";
    ASSERT_TRUE(probe().pressKey(XK_Return));
    ASSERT_TRUE(endsWithin(5000));
    EXPECT_EQ(exitCode(), 0);
    EXPECT_TRUE(standardError().contains("standard input closed")) << standardError().toStdString();
}

TEST_F(EngineRunTest, BadInputFallsBackWithALineOnStandardErrorEach)
{
    // what goes wrong, the line the engine writes about it
    const struct {
        const char* name;
        std::function<void()> spoil;
        const char* says;
    } cases[] = {
        {"no 3dtemp.dat", [this] { QFile::remove(folder.file("3dtemp.dat")); }, "cannot read"},
        {"garbage lines", [this] { folder.write("3dtemp.dat", "wide\r\n\r\nx\r\n"); }, "line 1"},
        {"more pictures named than present", [this] {
             RunSettings many = settings;
             many.textureCount = 9;
             writeSettings(many);
         }, "temp_photos holds 3 of the 9 pictures"},
        {"unreadable picture", [this] { folder.write("temp_photos/2.jpg", "not a picture"); }, "2.jpg cannot be read"},
        {"damaged profile", [this] {
             QDir(folder.path()).mkpath("profiles");
             folder.write("profiles/Prestidigitation.pro", "1\r\n0\r\nlots\r\n");
         }, "is damaged"},
        {"missing entity texture", [this] {
             QDir(folder.path()).mkpath("profiles");
             SceneProfile profile;
             profile.entityTexture = "nowhere.jpg";
             WriteSceneProfile(folder.file("profiles/Prestidigitation.pro"), profile);
         }, "\"nowhere.jpg\" cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case rebuilds the default folder and removes the profile, so one case's damage
        // never leaks into the next.
        writeSettings(RunSettings{640, 480, 0, false, "30", 0, 3});
        writePictures(3, QColor(255, 0, 255));
        QFile::remove(folder.file("profiles/Prestidigitation.pro"));
        c.spoil();
        start();
        const auto window = waitForStartedWindow();
        ASSERT_TRUE(window) << standardError().toStdString();
        EXPECT_TRUE(standardError().contains(c.says)) << standardError().toStdString();
        probe().focus(window->id);
        ASSERT_TRUE(probe().pressKey(XK_q));
        ASSERT_TRUE(endsWithin(5000));
        EXPECT_EQ(exitCode(), 0);
    }
}

TEST_F(EngineRunTest, WithoutUsableOpenGlItSaysSoAndShowsNoWindow)
{
    QProcessEnvironment oldGl;
    // These Mesa overrides make the driver report OpenGL 2.1 and GLSL 1.20. The engine must refuse
    // this, exit with a nonzero code, and never map its window.
    oldGl.insert("MESA_GL_VERSION_OVERRIDE", "2.1");
    oldGl.insert("MESA_GLSL_VERSION_OVERRIDE", "120");
    start({}, std::nullopt, oldGl);
    bool windowSeen = false;
    // Watches for up to 10 s, in 50 ms waits, while the process runs, noting any moment the window
    // shows.
    for (int wait = 0; wait < 200 && engine().state() == QProcess::Running; ++wait) {
        windowSeen = windowSeen || startedWindowShown();
        engine().waitForFinished(50);
    }
    ASSERT_TRUE(endsWithin(5000));
    EXPECT_FALSE(windowSeen);
    EXPECT_NE(exitCode(), 0);
    EXPECT_TRUE(standardError().contains("cannot show the 3D scene")) << standardError().toStdString();
}

TEST_F(EngineRunTest, ScreenModesDrawAtTheirOwnResolutionScaledToTheScreen)
{
    // 640x480 16 bit, 800x600 32 bit, 1280x1024 16 bit: each fills the whole 640 x 480 screen
    for (const int mode : {1, 16, 6}) {
        SCOPED_TRACE(mode);
        RunSettings moded = settings;
        moded.screenModeIndex = mode;
        moded.sceneIndex = 6;
        writeSettings(moded);
        start({}, 3.0);
        const auto window = waitForStartedWindow();
        ASSERT_TRUE(window) << standardError().toStdString();
        const QImage frame = stillFrame();
        EXPECT_GT(coarseColourCount(frame), 24);
        // More than 1/50 of the screen, 6144 of 307200 pixels, must be magenta, so the pictures
        // fill a fair part of the scaled frame.
        EXPECT_GT(magentaPixels(frame), kScreen.width() * kScreen.height() / 50);
        probe().focus(window->id);
        ASSERT_TRUE(probe().pressKey(XK_x));
        ASSERT_TRUE(endsWithin(5000));
        EXPECT_EQ(exitCode(), 0);
    }
}
