/*
 * Renders every scene at one frozen moment and checks three things. Each scene must show the test
 * pictures. No two named scenes may look alike. The random scene must match one of the named ones.
 * frameOf runs the engine once per scene and picture colour and returns a still frame. The checks
 * then compare magenta pixel counts and differing shares across the collected frames.
 */
#include "EngineFixture.h"

#include <QDir>
#include <QMap>

#include "project/SceneLists.h"

namespace {

constexpr double kMoment = 5.0; // seconds into the show at which every frame is taken

class SceneFramesTest : public EngineFixture {
protected:
    QImage frameOf(int scene, const QColor& pictures)
    {
        // Four pictures of one colour. The frame is taken at kMoment so every run of a scene shows
        // the same instant.
        writeSettings(RunSettings{640, 480, 0, false, "30", scene, 4});
        writePictures(4, pictures);
        start({}, kMoment);
        // A null image tells the caller the window never showed.
        if (!waitForStartedWindow())
            return {};
        const QImage frame = stillFrame();
        // The engine is killed rather than ended by a key; only the frame matters here.
        engine().kill();
        engine().waitForFinished(5000);
        const QString keep = qEnvironmentVariable("LUMARQ_3D_FRAMES_DIR");
        if (!keep.isEmpty())
            frame.save(QDir(keep).filePath(QStringLiteral("scene%1-%2.png").arg(scene).arg(pictures.name().mid(1))));
        return frame;
    }
};

} // namespace

TEST_F(SceneFramesTest, EverySceneShowsThePicturesAndLooksLikeNoOther)
{
    // 307200 / 250 = 1228 pixels.
    const int share = kScreen.width() * kScreen.height() / 250; // 0.4 % of the screen
    QMap<int, QImage> frames;
    for (int scene = 0; scene < kSceneCount; ++scene) {
        SCOPED_TRACE(sceneNames()[scene].toStdString());
        const QImage magenta = frameOf(scene, QColor(255, 0, 255));
        ASSERT_FALSE(magenta.isNull()) << standardError().toStdString();
        EXPECT_GT(coarseColourCount(magenta), 24) << "a blank frame";
        if (scene == kRandomSceneIndex) {
            frames[scene] = magenta;
            continue; // drawn the same as the named scene it picks
        }
        const QImage cyan = frameOf(scene, QColor(0, 255, 255));
        // Runs with cyan pictures must show at least 1228 fewer magenta pixels than runs with
        // magenta pictures, so the magenta comes from the pictures and not from the scene.
        EXPECT_GT(magentaPixels(magenta) - magentaPixels(cyan), share)
            << "the pictures' colour: " << magentaPixels(magenta) << " with them, " << magentaPixels(cyan) << " without";
        frames[scene] = magenta;
    }
    for (int a = 0; a < kSceneCount; ++a) {
        for (int b = a + 1; b < kSceneCount; ++b) {
            if (a == kRandomSceneIndex || b == kRandomSceneIndex)
                continue;
            // Any two named scenes must differ in more than 20 % of their pixels.
            EXPECT_GT(differingShare(frames[a], frames[b]), 0.2) << sceneNames()[a].toStdString() << " and "
                                                                 << sceneNames()[b].toStdString() << " look alike";
        }
    }
    double closest = 1;
    for (int scene = 0; scene < kSceneCount; ++scene)
        if (scene != kRandomSceneIndex && scene != kCustomSceneIndex)
            closest = std::min(closest, differingShare(frames[kRandomSceneIndex], frames[scene]));
    EXPECT_LT(closest, 0.01) << "the random scene is none of the named ones";
}
