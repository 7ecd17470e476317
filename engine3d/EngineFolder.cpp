/*
 * Builds an EngineInput from disk in a fixed order: run settings, then the resolved scene, its
 * profile, the wall and entity textures, then the numbered photos. Each step that fails adds a
 * line to problems and puts something usable in place of what it lacks. Profiles and textures are
 * looked up in the working folder before the program folder, while photos come only from the
 * working folder. The entity texture is read after the profile because the profile names it.
 */
#include "EngineFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentMap>

#include "BuiltinProfiles.h"
#include "StandInPicture.h"

namespace {

// Pictures larger than this on either side are shrunk to fit while keeping their shape, so
// 4000x3000 becomes 1024x768.
constexpr int kLargestTextureSide = 1024;

// `name` in the first of `folders` that holds it (either letter case of the folder's first letter).
QString findIn(const QStringList& folders, const QString& subfolder, const QString& name)
{
    // Folders are tried in order, and within each one the subfolder as given comes before its
    // capitalised form, e.g. profiles then Profiles. The first regular file wins, so a copy in the
    // working folder hides the program's.
    for (const QString& folder : folders) {
        for (const QString& sub : {subfolder, subfolder.left(1).toUpper() + subfolder.mid(1)}) {
            const QString path = QDir(folder).filePath(sub + QLatin1Char('/') + name);
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return {};
}

QImage readPicture(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return image;
    if (image.width() > kLargestTextureSide || image.height() > kLargestTextureSide)
        image = image.scaled(kLargestTextureSide, kLargestTextureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_RGBA8888);
}

SceneProfile readProfile(int scene, const QStringList& folders, QStringList& problems)
{
    // A failed read returns own rather than profile, so whatever state profile was left in is
    // discarded.
    const SceneProfile own = builtinProfile(scene);
    const QString path = findIn(folders, QStringLiteral("profiles"), profileFileName(scene));
    if (path.isEmpty()) {
        problems << QStringLiteral("profile \"%1\" not found; the scene's own settings instead").arg(profileFileName(scene));
        return own;
    }
    SceneProfile profile = own;
    const SceneProfileReadResult result = ReadSceneProfile(path, profile);
    if (!result.ok) {
        problems << QStringLiteral("profile %1 is damaged (%2); the scene's own settings instead").arg(path, result.reason);
        return own;
    }
    return profile;
}

QImage readTexture(const QString& name, const QStringList& folders, QStringList& problems)
{
    if (name.isEmpty())
        return {};
    // A profile may come from anyone: it names a picture inside `textures`, never a path elsewhere.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..")) {
        problems << QStringLiteral("texture \"%1\" is not a file name in textures; a plain surface instead").arg(name);
        return {};
    }
    const QString path = findIn(folders, QStringLiteral("textures"), name);
    // A missing file and an unreadable one both give a null image and the same problem line.
    const QImage image = path.isEmpty() ? QImage() : readPicture(path);
    if (image.isNull())
        problems << QStringLiteral("texture \"%1\" cannot be read; a plain surface instead").arg(name);
    return image;
}

QList<QImage> readPictures(const QString& folder, int count, QStringList& problems)
{
    QStringList paths;
    // Photos are numbered from 1, and the search stops at the first gap. With count 5 and only 1,
    // 2 and 4 present, pictures 1 and 2 are used and the line says 2 of the 5.
    for (int number = 1; number <= count; ++number) {
        const QString path = QDir(folder).filePath(QStringLiteral("temp_photos/%1.jpg").arg(number));
        if (!QFileInfo::exists(path))
            break;
        paths << path;
    }
    if (paths.size() < count)
        problems << QStringLiteral("temp_photos holds %1 of the %2 pictures named; %3")
                        .arg(paths.size()).arg(count).arg(paths.isEmpty() ? "a stand-in instead" : "showing those");
    // Pictures are decoded in parallel, and blockingMapped keeps the order of paths, so
    // pictures[index] matches paths[index] below.
    QList<QImage> pictures = QtConcurrent::blockingMapped(paths, readPicture);
    for (int index = 0; index < pictures.size(); ++index) {
        if (pictures[index].isNull()) {
            problems << QStringLiteral("picture %1 cannot be read; a stand-in instead").arg(paths[index]);
            pictures[index] = standInPicture();
        }
    }
    // With count 0 the loop finds nothing and the shortfall check stays quiet, so that case gets
    // its line here; pictures is never returned empty.
    if (pictures.isEmpty()) {
        if (count == 0)
            problems << QStringLiteral("no pictures named; a stand-in instead");
        pictures << standInPicture();
    }
    return pictures;
}

} // namespace

int randomNamedScene(std::mt19937& random)
{
    QList<int> named; // every scene but the random one and the user's own
    for (const SceneRow& row : kSceneCatalogue)
        if (row.index != kRandomSceneIndex && row.index != kCustomSceneIndex)
            named << row.index;
    // Each named scene is equally likely, and the draw uses the caller's generator, so a seeded
    // generator repeats the choice.
    std::uniform_int_distribution<int> pick(0, int(named.size()) - 1);
    return named[pick(random)];
}

EngineInput readEngineFolder(const QString& folder, const QString& programFolder, std::mt19937& random)
{
    EngineInput input;
    const RunSettingsRead read = readRunSettings(QDir(folder).filePath(kRunSettingsFileName));
    input.settings = read.settings;
    input.problems = read.problems;
    // The random scene is resolved before the profile is read, so the profile belongs to the scene
    // that is drawn.
    input.sceneIndex = input.settings.sceneIndex == kRandomSceneIndex ? randomNamedScene(random) : input.settings.sceneIndex;

    const QStringList folders{folder, programFolder};
    input.profile = readProfile(input.sceneIndex, folders, input.problems);
    input.wall = readTexture(QString::fromLatin1(kWallTextureName), folders, input.problems);
    input.entity = readTexture(input.profile.entityTexture, folders, input.problems);
    input.pictures = readPictures(folder, input.settings.textureCount, input.problems);
    return input;
}
