// The custom scene as the scene editor saves it: "My 3D Scene.pro" and the wall picture
// textures/mytexture.jpg in the working folder, drawn by the engine.
#include "EngineFixture.h"

#include <QDir>
#include <QPainter>

#include "scene3d/SceneProfile.h"
#include "scene3d/TexturePreparation.h"

namespace {

constexpr double kMoment = 5.0;

int pixelsLike(const QImage& image, const std::function<bool(int, int, int)>& like)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (like(qRed(c), qGreen(c), qBlue(c)))
                ++count;
        }
    return count;
}

bool yellowish(int r, int g, int b) { return r >= 120 && g >= 120 && b * 2 < std::min(r, g); }
bool greenish(int r, int g, int b) { return g >= 100 && r * 2 < g && b * 2 < g; }

class CustomSceneTest : public EngineFixture {
protected:
    // The frame of the custom scene with this wall colour and this fog.
    QImage frameWith(const QColor& wall, bool fog)
    {
        QDir().mkpath(folder.file("profiles"));
        QDir().mkpath(folder.file("textures"));
        SceneProfile profile;
        profile.fogMode = fog ? FogMode::Linear : FogMode::None;
        profile.fogRed = 0;
        profile.fogGreen = 255;
        profile.fogBlue = 0;
        profile.fogRange = 10; // the thickest
        profile.maxBlocks = 1;
        profile.spheres = 0;
        EXPECT_TRUE(WriteSceneProfile(folder.file("profiles/My 3D Scene.pro"), profile));
        // The wall picture as the editor makes it: 256 x 256, quality 100.
        QImage picture(256, 256, QImage::Format_RGB888);
        picture.fill(wall);
        EXPECT_TRUE(textures::saveTexture(picture, folder.file("textures/mytexture.jpg"), 100));

        writeSettings(RunSettings{640, 480, 0, false, "30", kCustomSceneIndex, 1});
        writePictures(1, QColor(255, 0, 255));
        start({}, kMoment);
        if (!waitForStartedWindow())
            return {};
        const QImage frame = stillFrame();
        engine().kill();
        engine().waitForFinished(5000);
        return frame;
    }
};

} // namespace

TEST_F(CustomSceneTest, TheWallPictureAndTheFogColourOfTheSavedSceneShow)
{
    if (skipped)
        GTEST_SKIP();
    const QImage yellowWall = frameWith(QColor(255, 255, 0), false);
    const QImage blueWall = frameWith(QColor(0, 0, 255), false);
    const QImage fogged = frameWith(QColor(0, 0, 255), true);
    ASSERT_FALSE(yellowWall.isNull() || blueWall.isNull() || fogged.isNull()) << standardError().toStdString();
    const int share = kScreen.width() * kScreen.height() / 10;
    EXPECT_GT(pixelsLike(yellowWall, yellowish) - pixelsLike(blueWall, yellowish), share) << "the wall picture";
    EXPECT_GT(pixelsLike(fogged, greenish) - pixelsLike(blueWall, greenish), share) << "the fog colour";
}
