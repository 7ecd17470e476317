/*
 * Checks how scene profiles are read and written. A profile is a text file with one value per
 * CRLF-ended line: readSceneProfileBytes parses it into a SceneProfile, and sceneProfileBytes
 * writes it back. Most cases start from the bytes of a default profile and swap one line through
 * profileWith, so a failure points at that line's rule. formatDecimal and parseInteger are checked
 * on their own first. Then come each line's clamping and mapping, reads that stop early, round
 * trips, locale handling and the file wrappers.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>

#include "scene3d/SceneProfile.h"
#include "support/TempDir.h"

using namespace profile_numbers;

namespace {

// A profile as the scene editor writes one, with `line` (1-based) replaced by `text`.
QByteArray profileWith(int line, const QByteArray& text)
{
    // Splitting at '\n' leaves each line ending in '\r', so the replacement text gets one too.
    // `line` is 1-based and must fall within the default profile's lines.
    QList<QByteArray> lines = sceneProfileBytes(SceneProfile{}).split('\n');
    lines[line - 1] = text + "\r";
    return lines.join('\n');
}

// Sets the default QLocale for its scope and restores the earlier default when destroyed, so a
// comma locale set in one test cannot reach later tests.
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

} // namespace

TEST(SceneProfileTest, DecimalsAreWrittenInTheirShortestFormWithAFullStop)
{
    // The expected text has no trailing zeros and no group separators, and uses a full stop even
    // under the German locale set below. Values below 0.00001 switch to exponent form with a
    // capital E, and 1/3 stops at 15 significant digits.
    const struct { double value; const char* text; } cases[] = {
        {0, "0"}, {5, "5"}, {0.1, "0.1"}, {0.35, "0.35"}, {12.5, "12.5"}, {100, "100"},
        {0.00001, "0.00001"}, {0.000001, "1E-6"}, {0.0000015, "1.5E-6"}, {1.0 / 3, "0.333333333333333"},
        {0.07, "0.07"},
    };
    const LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& c : cases)
        EXPECT_EQ(formatDecimal(c.value), QByteArray(c.text)) << c.value;
}

TEST(SceneProfileTest, IntegersFollowTheWholeLineRule)
{
    // The whole line must be the number. Leading spaces pass but trailing ones fail. A sign may
    // stand before the $ or 0x hex prefix, so '-$10' gives -16. A value beyond int range, or a
    // bare '$', fails instead of wrapping.
    const struct { const char* line; bool ok; int value; } cases[] = {
        {"42", true, 42}, {"  7", true, 7}, {"-3", true, -3}, {"+8", true, 8}, {"$1F", true, 31},
        {"0x10", true, 16}, {"-$10", true, -16}, {"", false, 0}, {"7 ", false, 0}, {"1.5", false, 0},
        {"abc", false, 0}, {"--1", false, 0}, {"99999999999", false, 0}, {"$", false, 0},
    };
    for (const auto& c : cases) {
        int value = 0;
        EXPECT_EQ(parseInteger(c.line, value), c.ok) << c.line;
        // The value is compared only on success, since a failed parse promises nothing about it.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.line;
        }
    }
}

TEST(SceneProfileTest, EveryLineReadsByItsRule)
{
    // line, text, the read succeeds, what the profile then holds
    const struct {
        int line;
        const char* text;
        bool ok;
        std::function<void(const SceneProfile&)> check;
    } cases[] = {
        {1, "2.5", true, [](const SceneProfile& p) { EXPECT_DOUBLE_EQ(p.zoomFactor, 2.5); }},
        {1, "250", true, [](const SceneProfile& p) { EXPECT_DOUBLE_EQ(p.zoomFactor, 100); }},
        {1, "x", false, nullptr},
        {2, "1", true, [](const SceneProfile& p) { EXPECT_TRUE(p.zoomPanning); }},
        {2, "yes", true, [](const SceneProfile& p) { EXPECT_FALSE(p.zoomPanning); }},
        {2, " 1", true, [](const SceneProfile& p) { EXPECT_FALSE(p.zoomPanning); }},
        {5, "2000", true, [](const SceneProfile& p) { EXPECT_EQ(p.brightness, 1000); }},
        {5, "-4", true, [](const SceneProfile& p) { EXPECT_EQ(p.brightness, 0); }},
        {6, "150", true, [](const SceneProfile& p) { EXPECT_EQ(p.spheres, 100); }},
        {8, "0.125", true, [](const SceneProfile& p) { EXPECT_EQ(p.shiny, 12); }},
        {8, "0.375", true, [](const SceneProfile& p) { EXPECT_EQ(p.shiny, 38); }},
        {8, "0,35", false, nullptr},
        {9, "", true, [](const SceneProfile& p) { EXPECT_EQ(p.entityTexture, QString()); }},
        {9, "b\xe9ton.jpg", true, [](const SceneProfile& p) { EXPECT_EQ(p.entityTexture, QString::fromLatin1("b\xe9ton.jpg")); }},
        {10, "anything", true, nullptr},
        {11, "0", true, [](const SceneProfile& p) { EXPECT_EQ(p.fogMode, FogMode::None); }},
        {11, "-1", true, [](const SceneProfile& p) { EXPECT_EQ(p.fogMode, FogMode::None); }},
        {11, "-3", true, [](const SceneProfile& p) { EXPECT_EQ(p.fogMode, FogMode::None); }},
        {11, "1", true, [](const SceneProfile& p) { EXPECT_EQ(p.fogMode, FogMode::Linear); }},
        {11, "7", true, [](const SceneProfile& p) { EXPECT_EQ(p.fogMode, FogMode::Linear); }},
        {12, "300", true, [](const SceneProfile& p) { EXPECT_EQ(p.fogRed, 255); }},
        {15, "0.5", true, [](const SceneProfile& p) { EXPECT_EQ(p.fogRange, 10); }},
        {15, "0.04", true, [](const SceneProfile& p) { EXPECT_EQ(p.fogRange, 4); }},
        {16, "65", true, [](const SceneProfile& p) { EXPECT_EQ(p.textureFlag, TextureFlag::SphericalReflection); }},
        {16, "8", true, [](const SceneProfile& p) { EXPECT_EQ(p.textureFlag, TextureFlag::Mipmapped); }},
        {16, "4", true, [](const SceneProfile& p) { EXPECT_EQ(p.textureFlag, TextureFlag::Masked); }},
        {16, "3", true, [](const SceneProfile& p) { EXPECT_EQ(p.textureFlag, TextureFlag::Alpha); }},
        {16, "-1", true, [](const SceneProfile& p) { EXPECT_EQ(p.textureFlag, TextureFlag::Alpha); }},
        {16, "alpha", false, nullptr},
        {17, "junk", true, nullptr},
        {19, "", false, nullptr},
        {21, "0x14", true, [](const SceneProfile& p) { EXPECT_EQ(p.backSegments, 20); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << " \"" << c.text << "\"");
        SceneProfile profile;
        profile.textureFlag = TextureFlag::Alpha; // what an unknown flag leaves
        const SceneProfileReadResult result = readSceneProfileBytes(profileWith(c.line, c.text), profile);
        EXPECT_EQ(result.ok, c.ok);
        if (!c.ok) {
            // On failure, result.line names the 1-based line that stopped the read.
            EXPECT_EQ(result.line, c.line);
        }
        if (c.check)
            c.check(profile);
    }
}

TEST(SceneProfileTest, AStoppedReadKeepsTheValuesBeforeTheFailingLine)
{
    // Only five lines, so zoom 7 and brightness 40 are taken. Spheres, on the missing sixth line,
    // keeps its preset 55 because the read stops there.
    QByteArray bytes = "7\r\n1\r\n2\r\n3\r\n40\r\n";
    SceneProfile profile;
    profile.spheres = 55;
    const SceneProfileReadResult result = readSceneProfileBytes(bytes, profile);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 6); // a short file fails at its first missing number line
    EXPECT_DOUBLE_EQ(profile.zoomFactor, 7);
    EXPECT_EQ(profile.brightness, 40);
    EXPECT_EQ(profile.spheres, 55);
}

TEST(SceneProfileTest, WrittenProfilesReadBackAlikeAndKeepTheConstantLines)
{
    SceneProfile written;
    written.zoomFactor = 12.3;
    written.zoomPanning = true;
    written.zoomPanSpeed = 0.7;
    written.topSpeed = 99.9;
    written.brightness = 731;
    written.spheres = 3;
    written.segments = 64;
    written.entityTexture = "";
    written.fogMode = FogMode::Linear;
    written.fogRed = 250;
    written.fogGreen = 1;
    written.fogBlue = 128;
    written.textureFlag = TextureFlag::SphericalReflection;
    written.maxBlocks = 100;
    written.backSegments = 0;
    // Shiny runs through its whole 0–100 range and fog range through 0–10, so every position must
    // survive the text round trip exactly.
    for (int position = 0; position <= 100; ++position) {
        written.shiny = position;
        written.fogRange = position % 11;
        SceneProfile read;
        ASSERT_TRUE(readSceneProfileBytes(sceneProfileBytes(written), read).ok);
        EXPECT_EQ(read, written) << position;
    }
    const QList<QByteArray> lines = sceneProfileBytes(written).split('\n');
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[9], "mytexture.jpg\r");
    EXPECT_EQ(lines[15], "64\r");
    EXPECT_EQ(lines[16], "1\r");
    EXPECT_EQ(lines[17], "1\r");
    EXPECT_EQ(lines[19], "2000\r");
    written.fogMode = FogMode::None;
    EXPECT_EQ(sceneProfileBytes(written).split('\n')[10], "-1\r");
}

TEST(SceneProfileTest, FogRangeAboveItsSliderSavesBackAsTheSlidersEnd)
{
    SceneProfile profile;
    ASSERT_TRUE(readSceneProfileBytes(profileWith(15, "0.5"), profile).ok);
    EXPECT_EQ(sceneProfileBytes(profile).split('\n')[14], "0.1\r");
}

TEST(SceneProfileTest, ACommaLocaleReadsBothSeparatorsAndWritesAFullStop)
{
    const LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    SceneProfile profile;
    ASSERT_TRUE(readSceneProfileBytes(profileWith(8, "0,35"), profile).ok);
    EXPECT_EQ(profile.shiny, 35);
    ASSERT_TRUE(readSceneProfileBytes(profileWith(1, "2.25"), profile).ok);
    EXPECT_DOUBLE_EQ(profile.zoomFactor, 2.25);
    EXPECT_EQ(sceneProfileBytes(profile).split('\n')[0], "2.25\r");
}

TEST(SceneProfileTest, FilesAreReadAndWrittenWholeAndMissingOnesReportIt)
{
    TempDir dir;
    SceneProfile profile;
    profile.spheres = 42;
    profile.entityTexture = "stone.jpg";
    ASSERT_TRUE(WriteSceneProfile(dir.file("My 3D Scene.pro"), profile));
    SceneProfile read;
    EXPECT_TRUE(ReadSceneProfile(dir.file("My 3D Scene.pro"), read).ok);
    EXPECT_EQ(read, profile);

    const SceneProfileReadResult missing = ReadSceneProfile(dir.file("none.pro"), read);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.line, 0);
    EXPECT_FALSE(WriteSceneProfile(dir.file("no folder/My 3D Scene.pro"), profile));
}
