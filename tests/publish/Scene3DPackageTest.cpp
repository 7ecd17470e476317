#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "publish/Scene3DPackage.h"
#include "scene3d/EngineFiles.h"
#include "support/TempDir.h"

namespace {

// A published custom-scene saver carries the user's own scene: the engine in the saver folder
// reads "My 3D Scene.pro" and the wall picture from there, as it does from the editor's engine folder.
TEST(Scene3DPackage, ACustomSceneTravelsWithTheUsersProfileAndWallPicture)
{
    TempDir dir;
    dir.write("program/3dcore", "ENGINE");
    dir.write("program/profiles/Hypnosis.pro", "supplied scene");
    dir.write("program/profiles/My 3D Scene.pro", "supplied default");
    dir.write("program/textures/mytexture.jpg", "supplied wall");
    dir.write("program/textures/wall.jpg", "supplied texture");
    const QByteArray usersScene = "the user's own scene\r\n";
    const QByteArray usersWall = "the user's wall picture";
    dir.write("engine/profiles/My 3D Scene.pro", usersScene);
    dir.write("engine/textures/mytexture.jpg", usersWall);
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::magenta);
    ASSERT_TRUE(photo.save(dir.file("photo.png")));

    Scene3DPackageInput in;
    in.textures = {dir.file("photo.png")};
    in.settings.sceneIndex = 16; // "CUSTOM SCENE"
    in.engineFolder = dir.file("engine");
    in.programFolder = dir.file("program");
    in.engineFileName = QStringLiteral("3dcore");
    const QString folder = dir.file("staged/Show.3d");
    ASSERT_EQ(stageScene3D(in, folder), QString());

    EXPECT_EQ(TempDir::read(folder + "/profiles/My 3D Scene.pro"), usersScene);
    EXPECT_EQ(TempDir::read(folder + "/textures/mytexture.jpg"), usersWall);
    EXPECT_EQ(TempDir::read(folder + "/profiles/Hypnosis.pro"), "supplied scene"); // what the engine folder lacked
    EXPECT_EQ(TempDir::read(folder + "/3dtemp.dat").split('\n').value(5).trimmed(), "16");
    EXPECT_EQ(QDir(folder + "/temp_photos").entryList(QDir::Files), QStringList{"1.jpg"});
    EXPECT_EQ(TempDir::read(dir.file("engine/profiles/My 3D Scene.pro")), usersScene); // never overwritten
}

} // namespace
