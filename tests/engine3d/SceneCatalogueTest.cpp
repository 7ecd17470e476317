/*
 * Holds the scene catalogue to recorded fixtures. It checks the scene list order, the profiles and
 * textures that the 3dcore_data tool writes, and the built-in profiles used as fallbacks. It also
 * checks that each row's texture drawing and scene making fit its profile, and that each row makes
 * the class its name gives. drawEngineData runs the tool into a temporary folder, and the tests
 * then compare the folder's files byte for byte or, for textures, as small thumbnails.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include "BuiltinProfiles.h"
#include "project/Project.h"
#include "project/SceneLists.h"
#include "scene3d/TexturePreparation.h"
#include "scenes/SceneCatalogue.h"
#include "support/TempDir.h"

// The fixtures are what the program wrote before its scenes became one catalogue: the scene
// list with its indexes, the profiles the build wrote, and the textures it drew (at 16 x 16).
// Scenes added later come as new last rows, so the fixtures stay a part of what is written.

namespace {

// SCENE_FIXTURES is a path that the build defines.
QString fixture(const QString& name) { return QStringLiteral(SCENE_FIXTURES "/") + name; }

// "‹index› ‹entry›", a line a scene.
QStringList fixtureSceneList()
{
    // Splitting on newlines leaves an empty entry after the final newline; removeAll drops it and
    // any blank line.
    QStringList lines = QString::fromLatin1(TempDir::read(fixture("scene-list.txt"))).split(u'\n');
    lines.removeAll(QString());
    return lines;
}

// The profile the build wrote for the scene of `index`, kept under the scene's index.
QString profileFixture(int index)
{
    // The index is padded to two digits: scene 3 is "profiles/scene-03.pro".
    return fixture(QStringLiteral("profiles/scene-%1.pro").arg(index, 2, 10, QLatin1Char('0')));
}

QStringList fileNames(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The program folder that `3dcore_data` fills.
QString drawEngineData(const TempDir& folder)
{
    // Gives an empty path after 60 s without an exit, after a crash, or on a nonzero code; callers
    // assert a non-empty result.
    QProcess data;
    data.start(QStringLiteral(ENGINE_DATA_PATH), {folder.path()});
    if (!data.waitForFinished(60000) || data.exitStatus() != QProcess::NormalExit || data.exitCode() != 0)
        return {};
    return folder.path();
}

// The mean difference of two pictures' channels, 0..255, once both are shrunk to 16 x 16.
double thumbnailDifference(const QImage& a, const QImage& b)
{
    const auto thumbnail = [](const QImage& image) {
        // The smooth scaling is applied to both pictures, and RGB888 gives exactly 48 bytes per
        // 16-pixel row.
        return image.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    };
    const QImage x = thumbnail(a), y = thumbnail(b);
    double sum = 0;
    for (int row = 0; row < 16; ++row)
        for (int byte = 0; byte < 16 * 3; ++byte)
            sum += std::abs(int(x.constScanLine(row)[byte]) - int(y.constScanLine(row)[byte]));
    // The sum is averaged over 768 bytes. If every byte differed by 6, the result would be 6 and
    // the test's limit of 4 would fail.
    return sum / (16 * 16 * 3);
}

// The scene's class name without its namespaces, as the compiler records it.
QString className(const Scene& scene)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free; on failure it yields null
    // and the name stays empty. section(-1) keeps the part after the last "::", so
    // "a::b::WindFlags" becomes "WindFlags".
    char* demangled = abi::__cxa_demangle(typeid(scene).name(), nullptr, nullptr, &status);
    const QString name = status == 0 ? QString::fromLatin1(demangled) : QString();
    std::free(demangled);
    return name.section(QStringLiteral("::"), -1);
}

} // namespace

TEST(SceneCatalogueTest, TheSceneListKeepsEveryEntryAtItsIndex)
{
    const QStringList expected = fixtureSceneList();
    ASSERT_EQ(expected.size(), 17);
    QStringList rows;
    for (const SceneRow& row : kSceneCatalogue)
        rows << QStringLiteral("%1 %2").arg(row.index).arg(QLatin1String(row.name));
    ASSERT_GE(rows.size(), expected.size());
    // Only the first 17 rows are compared, so rows added at the end pass.
    EXPECT_EQ(rows.mid(0, expected.size()).join(u'\n').toStdString(), expected.join(u'\n').toStdString());

    const QStringList names = sceneNames();
    ASSERT_EQ(names.size(), kSceneCount);
    for (int index = 0; index < kSceneCount; ++index)
        EXPECT_EQ(names[index], QLatin1String(kSceneCatalogue[index].name));
    // These indexes are pinned because settings files and profiles store scenes by number.
    EXPECT_EQ(kRandomSceneIndex, 11);
    EXPECT_EQ(kCustomSceneIndex, 16);
    EXPECT_EQ(textures::kMagicGlassScene, 10);
    EXPECT_EQ(projectlimits::LastSceneIndex, kSceneCount - 1);
}

TEST(SceneCatalogueTest, TheBuildWritesTheSameProfilesByteForByte)
{
    TempDir folder;
    const QString program = drawEngineData(folder);
    ASSERT_FALSE(program.isEmpty());
    QStringList profiles;
    // The random scene has no profile file. The sorted list is compared with the folder listing,
    // which is also sorted by name.
    for (const SceneRow& row : kSceneCatalogue)
        if (row.index != kRandomSceneIndex)
            profiles << QString::fromUtf8(row.profileFile);
    profiles.sort();
    EXPECT_EQ(fileNames(program + "/profiles"), profiles);
    int compared = 0;
    for (const SceneRow& row : kSceneCatalogue) {
        // Rows without a fixture are skipped. The count checked afterwards makes sure every
        // fixture file was matched by some row.
        if (row.index == kRandomSceneIndex || !QFileInfo::exists(profileFixture(row.index)))
            continue;
        EXPECT_EQ(TempDir::read(program + "/profiles/" + row.profileFile).toStdString(),
                  TempDir::read(profileFixture(row.index)).toStdString())
            << row.profileFile;
        ++compared;
    }
    EXPECT_EQ(compared, fileNames(fixture("profiles")).size()) << "every fixture names a scene of the catalogue";
}

TEST(SceneCatalogueTest, EachSceneFallsBackOnTheProfileItShips)
{
    const int fixtureRows = int(fixtureSceneList().size());
    for (const SceneRow& row : kSceneCatalogue) {
        // Rows beyond the recorded list have no fixture to match.
        if (row.index == kRandomSceneIndex || row.index >= fixtureRows)
            continue;
        SCOPED_TRACE(row.name);
        EXPECT_EQ(profileFileName(row.index), QLatin1String(row.profileFile));
        EXPECT_EQ(sceneProfileBytes(builtinProfile(row.index)).toStdString(),
                  TempDir::read(profileFixture(row.index)).toStdString());
    }
    // The random scene maps to no profile file at all.
    EXPECT_EQ(profileFileName(kRandomSceneIndex), QString());
}

TEST(SceneCatalogueTest, TheBuildDrawsTheSameTextures)
{
    TempDir folder;
    const QString program = drawEngineData(folder);
    ASSERT_FALSE(program.isEmpty());
    const QString expected = fixture("textures");
    // The wall texture plus every non-empty entity texture; as a set, two scenes sharing a texture
    // count once.
    QSet<QString> named{QString::fromLatin1(kWallTextureName)};
    for (const SceneRow& row : kSceneCatalogue)
        if (*row.profile.entityTexture)
            named << QString::fromUtf8(row.profile.entityTexture);
    const QStringList drawn = fileNames(program + "/textures");
    EXPECT_EQ(QSet<QString>(drawn.begin(), drawn.end()), named);
    for (const QString& thumbnail : fileNames(expected)) {
        // chopped(4) drops ".png", so "x.png" is checked against the drawn "x.jpg".
        const QString name = thumbnail.chopped(4) + ".jpg"; // the fixtures are small PNG copies
        const QImage made(program + "/textures/" + name);
        ASSERT_FALSE(made.isNull()) << name.toStdString();
        // A mean of under 4 out of 255 allows for JPEG loss and scaling, but not for a different
        // picture.
        EXPECT_LT(thumbnailDifference(made, QImage(expected + '/' + thumbnail)), 4) << name.toStdString();
    }
}

TEST(SceneCatalogueTest, ARowDrawsATextureExactlyWhenItsProfileNamesOne)
{
    for (const SceneRow& row : kSceneCatalogue) {
        SCOPED_TRACE(row.name);
        const SceneMaking making = sceneMaking(row.index);
        // Each equality holds both ways: a texture drawer exists exactly when the profile names a
        // texture.
        EXPECT_EQ(making.drawTexture != nullptr, *row.profile.entityTexture != '\0');
        EXPECT_EQ(making.make == nullptr, row.index == kRandomSceneIndex);
        EXPECT_EQ(*row.profileFile == '\0', row.index == kRandomSceneIndex);
    }
    // Indexes past either end give no maker.
    EXPECT_EQ(sceneMaking(kSceneCount).make, nullptr);
    EXPECT_EQ(sceneMaking(-1).make, nullptr);
}

TEST(SceneCatalogueTest, EachRowMakesTheSceneItNames)
{
    for (const SceneRow& row : kSceneCatalogue) {
        if (row.index == kRandomSceneIndex)
            continue;
        // a scene's class is its list entry in capitalised words: "Wind flags" is WindFlags
        QString expected;
        for (const QString& word : QString::fromUtf8(row.name).toLower().split(u' '))
            expected += word.left(1).toUpper() + word.mid(1);
        // makeScene must return an object for every named row, since it is dereferenced here.
        EXPECT_EQ(className(*makeScene(row.index)).toStdString(), expected.toStdString());
    }
}
