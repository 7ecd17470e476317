/*
 * Checks the engine's input handling without starting it. InputPolicy turns keys, buttons and
 * pointer positions into actions. readEngineFolder reads a working folder of settings, pictures,
 * profiles and textures, and falls back on a program folder. It records each problem instead of
 * failing. The tests also cover the random scene draw, the profile byte round trip, and keeping a
 * profile's texture path inside the textures folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "BuiltinProfiles.h"
#include "EngineFolder.h"
#include "InputPolicy.h"
#include "support/TempDir.h"

TEST(InputPolicyTest, KeysButtonsAndMovesMeanWhatASaverMakesOfThem)
{
    using Action = InputPolicy::Action;
    // the camera option, the key, whether it repeats, what it means
    const struct { bool camera; int key; bool repeat; Action action; } keys[] = {
        {true, Qt::Key_Space, false, Action::ChangeView}, {true, Qt::Key_Space, true, Action::None},
        {false, Qt::Key_Space, false, Action::End},       {true, Qt::Key_A, false, Action::End},
        {true, Qt::Key_Escape, false, Action::End},       {false, Qt::Key_Shift, false, Action::End},
    };
    for (const auto& c : keys)
        EXPECT_EQ(InputPolicy(c.camera).key(c.key, c.repeat), c.action) << c.key;

    InputPolicy policy(false);
    EXPECT_EQ(policy.button(), Action::End);
    // The first position reported becomes the resting point. From (100, 100), a step of (3, 2) is
    // ignored but (4, 2) ends the show.
    EXPECT_EQ(policy.pointerAt({100, 100}), Action::None); // where it rests
    EXPECT_EQ(policy.pointerAt({103, 102}), Action::None);
    EXPECT_EQ(policy.pointerAt({104, 102}), Action::End);
    // After restAt the first pointerAt is already compared: a step of 4 upward is ignored, a step
    // of 6 ends.
    policy.restAt({300, 300}); // told where it rests: the first move already counts
    EXPECT_EQ(policy.pointerAt({300, 296}), Action::None);
    EXPECT_EQ(policy.pointerAt({300, 294}), Action::End);
}

namespace {

// Writes a 64 x 64 JPEG of one colour. A failed save records a failure and returns from this
// helper only, so the test goes on.
void writeJpeg(const QString& path, const QColor& colour)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "JPG"));
}

} // namespace

TEST(EngineFolderTest, AFullFolderIsReadWithoutProblems)
{
    TempDir dir, program;
    QDir(dir.path()).mkpath("temp_photos");
    QDir(dir.path()).mkpath("profiles");
    QDir(dir.path()).mkpath("textures");
    // The test later expects scene 7 and two pictures, matching the two JPEGs written below.
    ASSERT_TRUE(writeRunSettings(dir.file("3dtemp.dat"), RunSettings{800, 600, 16, true, "45", 7, 2}));
    writeJpeg(dir.file("temp_photos/1.jpg"), Qt::red);
    writeJpeg(dir.file("temp_photos/2.jpg"), Qt::green);
    SceneProfile profile = builtinProfile(7);
    // 77 spheres can only come from this file, so the check below proves the folder's profile was
    // read rather than the built-in one.
    profile.spheres = 77;
    ASSERT_TRUE(WriteSceneProfile(dir.file("profiles/In volcano.pro"), profile));
    writeJpeg(dir.file("textures/mytexture.jpg"), Qt::gray);
    // The entity texture file is named by the profile itself, so it lands where the profile
    // points.
    writeJpeg(dir.file("textures/" + profile.entityTexture), Qt::yellow);

    std::mt19937 random(1);
    const EngineInput input = readEngineFolder(dir.path(), program.path(), random);
    EXPECT_TRUE(input.problems.isEmpty()) << input.problems.join("\n").toStdString();
    EXPECT_EQ(input.sceneIndex, 7);
    EXPECT_EQ(input.profile.spheres, 77);
    ASSERT_EQ(input.pictures.size(), 2);
    // The first picture was written red; over 200 leaves room for JPEG loss.
    EXPECT_GT(qRed(input.pictures[0].pixel(10, 10)), 200);
    EXPECT_FALSE(input.wall.isNull());
    EXPECT_FALSE(input.entity.isNull());
}

TEST(EngineFolderTest, AnEmptyFolderFallsBackOnTheProgramsDataAndStandIns)
{
    TempDir dir, program;
    QDir(program.path()).mkpath("profiles");
    QDir(program.path()).mkpath("textures");
    SceneProfile shipped = builtinProfile(0);
    // A brightness of 123 marks the program folder's copy, so the read proves the fallback reached
    // it.
    shipped.brightness = 123;
    ASSERT_TRUE(WriteSceneProfile(program.file("profiles/Prestidigitation.pro"), shipped));
    writeJpeg(program.file("textures/mytexture.jpg"), Qt::gray);

    std::mt19937 random(1);
    const EngineInput input = readEngineFolder(dir.path(), program.path(), random);
    EXPECT_EQ(input.sceneIndex, 0);
    EXPECT_EQ(input.profile.brightness, 123);
    EXPECT_FALSE(input.wall.isNull());
    // With no temp_photos folder, the engine still gets one picture to show.
    EXPECT_EQ(input.pictures.size(), 1); // a stand-in
    // 3dtemp.dat, the entity texture "hat.jpg", the pictures
    EXPECT_EQ(input.problems.size(), 3) << input.problems.join("\n").toStdString();
}

TEST(EngineFolderTest, TheRandomSceneIsAlwaysOneOfTheNamedOnes)
{
    // 2000 draws from a fixed seed are enough to hit every named scene at least once.
    std::mt19937 random(7);
    QSet<int> drawn;
    for (int i = 0; i < 2000; ++i)
        drawn.insert(randomNamedScene(random));
    EXPECT_EQ(drawn.size(), kSceneCount - 2); // all but the random scene and the user's own
    EXPECT_FALSE(drawn.contains(kRandomSceneIndex));
    EXPECT_FALSE(drawn.contains(kCustomSceneIndex));
}

TEST(EngineFolderTest, EveryShippedProfileWritesAndReadsBackAlike)
{
    for (int scene = 0; scene < kSceneCount; ++scene) {
        SceneProfile read;
        ASSERT_TRUE(readSceneProfileBytes(sceneProfileBytes(builtinProfile(scene)), read).ok);
        EXPECT_EQ(read, builtinProfile(scene)) << scene;
    }
    EXPECT_EQ(profileFileName(kCustomSceneIndex), "My 3D Scene.pro");
    EXPECT_EQ(profileFileName(13), "Black Hole.pro");
}

TEST(EngineFolderTest, AProfileNamesTexturesInsideTheTexturesFolderOnly)
{
    TempDir dir, program;
    QDir(dir.path()).mkpath("profiles");
    QDir(dir.path()).mkpath("textures");
    writeJpeg(dir.file("outside.jpg"), Qt::blue);
    writeJpeg(dir.file("textures/inside.jpg"), Qt::blue);
    ASSERT_TRUE(writeRunSettings(dir.file("3dtemp.dat"), RunSettings{800, 600, 0, false, "30", 16, 0}));
    // the entity texture line, whether it is read
    const struct { const char* name; bool read; } cases[] = {
        {"inside.jpg", true}, {"../outside.jpg", false}, {"..\\outside.jpg", false}, {"..", false},
    };
    for (const auto& c : cases) {
        // The settings pick scene 16, the user's own scene, whose profile is "My 3D Scene.pro".
        // Each case rewrites that file with a different texture line.
        SceneProfile profile = builtinProfile(kCustomSceneIndex);
        profile.entityTexture = QString::fromLatin1(c.name);
        ASSERT_TRUE(WriteSceneProfile(dir.file("profiles/My 3D Scene.pro"), profile));
        std::mt19937 random(1);
        const EngineInput input = readEngineFolder(dir.path(), program.path(), random);
        EXPECT_EQ(!input.entity.isNull(), c.read) << c.name;
    }
}
