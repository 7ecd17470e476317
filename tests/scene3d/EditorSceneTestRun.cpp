// The editor's 3D test with the real engine under X: F5 prepares the textures, the engine
// shows the scene, and a key ends the engine and the test.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProgressBar>
#include <QTimer>

#include "../saver/X11Probe.h"
#include "platform/ChildProgram.h"
#include "platform/x11/TopLevelWindows.h"
#include "editor/TForm1.h"
#include "scene3d/EngineLaunch.h"
#include "scene3d/TResForm.h"
#include "support/EditorFixture.h"
#include "support/EventWait.h"

namespace {

constexpr std::uint32_t kTabKey = 0xff09;

class EditorSceneTest : public EditorFixture {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        EditorFixture::SetUp();
        qputenv("LUMARQ_ENGINE_DIR", dir.file("engine").toUtf8());
        exePath = QStringLiteral(LUMARQ_EXE); // the engine and its files sit beside it
        start();
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        qunsetenv("LUMARQ_ENGINE_DIR");
    }
};

} // namespace

TEST_F(EditorSceneTest, TheSceneShowsAndAKeyReturnsToTheEditor)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    ASSERT_TRUE(picture.save(dir.file("m.png")));
    form().showPage(TForm1::Scene3DPage);
    form().addTextures({dir.file("m.png"), dir.file("m.png")});
    TResForm& test = *program->windows().ResForm;

    X11Probe probe;
    ASSERT_TRUE(probe.problem().isEmpty()) << probe.problem().toStdString();
    bool sceneShown = false, keyGiven = false;
    // Once the test window watches the engine, a key on the engine's window.
    QTimer watch;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (clock.elapsed() > 30000) {
            watch.stop();
            test.close();
        }
        if (!test.Timer1->isActive())
            return;
        watch.stop();
        sceneShown = true;
        for (const X11Probe::TopLevel& w : probe.topLevelsOf(test.engine().program().processId()))
            if (w.name == "Started")
                probe.focus(w.id);
        keyGiven = probe.pressKey(kTabKey);
    });
    watch.start(50);
    form().Previewscreensaver1Click();

    EXPECT_TRUE(sceneShown) << test.lastProblem().toStdString();
    EXPECT_TRUE(keyGiven);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(test.isVisible());
    EXPECT_EQ(test.progress->value(), 100);
    EXPECT_TRUE(waitFor([&] { return !test.engine().program().running(); }, 5000));
    EXPECT_FALSE(platform::topLevelWindowTitled("Started"));
    EXPECT_TRUE(QFileInfo::exists(dir.file("engine/temp_photos/2.jpg")));
}
