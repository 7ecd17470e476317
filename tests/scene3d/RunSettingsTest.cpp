/*
 * Checks the run-settings file and the tables beside it. A written record reads back unchanged as
 * seven CRLF lines. Bad or missing lines fall back, and the test expects a given problem count per
 * file. A missing file counts as a single problem. The screen modes, scene names and speed texts
 * follow their fixed lists.
 */
#include <gtest/gtest.h>

#include "project/SceneLists.h"
#include "scene3d/RunSettings.h"
#include "support/TempDir.h"

TEST(RunSettingsTest, WrittenSettingsReadBackUnchanged)
{
    TempDir dir;
    const RunSettings written{1280, 1024, 20, true, "45", 7, 12};
    ASSERT_TRUE(writeRunSettings(dir.file(kRunSettingsFileName), written));
    // Seven lines, each ending in CRLF, with the bool written as 1.
    EXPECT_EQ(TempDir::read(dir.file(kRunSettingsFileName)), QByteArray("1280\r\n1024\r\n20\r\n1\r\n45\r\n7\r\n12\r\n"));
    const RunSettingsRead read = readRunSettings(dir.file(kRunSettingsFileName));
    EXPECT_EQ(read.settings, written);
    EXPECT_TRUE(read.problems.isEmpty());
}

TEST(RunSettingsTest, BadLinesFallBackOneProblemEach)
{
    // file, settings read, number of problems reported
    const struct { QByteArray bytes; RunSettings expected; int problems; } cases[] = {
        {"", RunSettings{}, 7},
        {"800\n600\n1\n", RunSettings{800, 600, 1, false, "30", 0, 0}, 4},
        {"800\r\nabc\r\n99\r\n1\r\nfast\r\n5\r\n3\r\n", RunSettings{0, 0, 0, true, "fast", 5, 3}, 3},
        {"640\n480\n15\n0\n12.5\n17\n-2\n", RunSettings{640, 480, 15, false, "12.5", 0, 0}, 2},
        {"\xff\xfe\x00garbage", RunSettings{}, 7},
    };
    // Each case prints its bytes or its problems on failure so the failing case can be told apart.
    for (const auto& c : cases) {
        const RunSettingsRead read = readRunSettingsBytes(c.bytes);
        EXPECT_EQ(read.settings, c.expected) << c.bytes.toStdString();
        EXPECT_EQ(read.problems.size(), c.problems) << read.problems.join(" | ").toStdString();
    }
}

TEST(RunSettingsTest, AMissingFileIsOneProblem)
{
    TempDir dir;
    const RunSettingsRead read = readRunSettings(dir.file("3dtemp.dat"));
    EXPECT_EQ(read.settings, RunSettings{});
    EXPECT_EQ(read.problems.size(), 1);
}

TEST(RunSettingsTest, ScreenModesFollowTheResolutionList)
{
    // Index 0 and index 29 both give the system default mode.
    EXPECT_TRUE(screenModeOf(0).systemDefault());
    EXPECT_EQ(screenModeOf(1).size, QSize(640, 480));
    EXPECT_EQ(screenModeOf(1).bitsPerPixel, 16);
    EXPECT_EQ(screenModeOf(20).size, QSize(1280, 1024));
    EXPECT_EQ(screenModeOf(20).bitsPerPixel, 32);
    EXPECT_TRUE(screenModeOf(29).systemDefault());
    const QStringList names = screenModeNames();
    ASSERT_EQ(names.size(), kScreenModeCount);
    for (int index = 1; index < kScreenModeCount; ++index) {
        const ScreenMode mode = screenModeOf(index);
        EXPECT_EQ(names[index], QStringLiteral("%1x%2 pixels, %3 bit")
                                    .arg(mode.size.width()).arg(mode.size.height()).arg(mode.bitsPerPixel));
    }
    EXPECT_EQ(sceneNames().size(), kSceneCount);
    EXPECT_EQ(sceneNames()[kRandomSceneIndex], "~Random scene");
}

TEST(RunSettingsTest, SpeedTextsThatAreNoSpeedMeanThirty)
{
    // Surrounding spaces are accepted, while zero and text that is no number both give 30.
    EXPECT_DOUBLE_EQ(transitionsSpeedValue("45"), 45);
    EXPECT_DOUBLE_EQ(transitionsSpeedValue(" 2.5 "), 2.5);
    EXPECT_DOUBLE_EQ(transitionsSpeedValue("0"), 30);
    EXPECT_DOUBLE_EQ(transitionsSpeedValue("fast"), 30);
}
