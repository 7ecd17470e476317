/*
 * Tests the 3D kind of the installed saver with no engine present. A preview shows a built-in
 * still picture stretched over the window and starts neither the engine nor its timer. The
 * full-screen saver hides that picture, fails to start the engine, records why and closes. SetUp
 * installs a kind "2" descriptor and a project with one texture, and player() casts the started
 * player to Scene3DPlayer. Each start test first checks that cast with ASSERT, since player()
 * dereferences it unchecked.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include "project/ProjectFile.h"
#include "project/SaverDescriptor.h"
#include "saver/SaverWindow.h"
#include "platform/ChildProgram.h"
#include "saver/players/Scene3DPlayer.h"
#include "scene3d/EngineLaunch.h"
#include "scene3d/StillPicture.h"
#include "support/EditorFixture.h"
#include "support/EventWait.h"

namespace {

// An installed 3D saver, "Show Saver.scr" beside its folder "Show Saver", without an engine:
// offscreen no engine could show its window anyway.
class Scene3DSaverStart : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        const QString folder = dir.file("Program/Show Saver");
        QDir().mkpath(folder);
        writeDescriptor(folder + "/info2.dat", SaverDescriptor{"2", "", "", "", "Scene"});
        Project project;
        project.Textures = {"/home/ann/a.jpg"};
        WriteProjectFile(folder + "/info.dat", project);
    }

    Scene3DPlayer& player() { return *dynamic_cast<Scene3DPlayer*>(saver().player()); }
};

} // namespace

TEST_F(Scene3DSaverStart, APreviewShowsTheStillPictureStretchedAndStartsNoEngine)
{
    start({"/p", "0"});
    ASSERT_NE(dynamic_cast<Scene3DPlayer*>(saver().player()), nullptr);
    saver().resize(200, 150);
    // Lets the resize reach the player's label before its size is checked.
    runEventsFor(100);
    EXPECT_TRUE(player().Image9->isVisibleTo(&saver()));
    // The label follows the window's 200 x 150 and stretches its content, while the pixmap keeps
    // the still picture's own size.
    EXPECT_EQ(player().Image9->size(), QSize(200, 150));
    EXPECT_TRUE(player().Image9->hasScaledContents());
    EXPECT_EQ(player().Image9->pixmap().size(), QSize(kStillPictureWidth, kStillPictureHeight));
    EXPECT_FALSE(player().engine().program().running());
    EXPECT_FALSE(player().timer3d->isActive());
}

TEST_F(Scene3DSaverStart, TheStillPictureIsManyColouredWithSilverLetters)
{
    const QImage still = stillPicture3D();
    ASSERT_EQ(still.size(), QSize(152, 112));
    int grey = 0, coloured = 0;
    // Samples every fourth pixel each way, 38 x 28 = 1064 points; a point counts as grey when its
    // saturation is below 30 and its value above 100.
    for (int y = 0; y < still.height(); y += 4)
        for (int x = 0; x < still.width(); x += 4) {
            const QColor c = still.pixelColor(x, y);
            (c.saturation() < 30 && c.value() > 100 ? grey : coloured) += 1;
        }
    EXPECT_GT(grey, 100);      // the letters
    EXPECT_GT(coloured, 300);  // the ground
}

TEST_F(Scene3DSaverStart, FullScreenWithoutItsEngineEndsInsteadOfShowingBlack)
{
    start({"/s"});
    ASSERT_NE(dynamic_cast<Scene3DPlayer*>(saver().player()), nullptr);
    EXPECT_FALSE(player().Image9->isVisibleTo(&saver()));
    // The failed engine start ends the saver only after some time, so the test waits up to ten
    // seconds for the window to close.
    ASSERT_TRUE(waitFor([&] { return !saver().isVisible(); }, 10000)) << "the saver window stays";
    EXPECT_TRUE(player().problem().startsWith("The 3D engine could not be started")) << player().problem().toStdString();
    // The engine is looked for as 3dcore inside the saver's own folder.
    EXPECT_TRUE(player().problem().contains("Show Saver/3dcore"));
}
