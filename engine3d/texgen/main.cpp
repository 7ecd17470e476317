// Writes the 3D engine's data into a program folder: the profile of every scene of the
// catalogue in `profiles` (with the user's default "My 3D Scene.pro") and, in `textures`,
// the wall picture and the texture each scene's profile names.
//
//   3dcore_data PROGRAM_FOLDER

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QSet>

#include <cstdio>

#include "BuiltinProfiles.h"
#include "render/DrawnTextures.h"
#include "scenes/SceneCatalogue.h"

namespace {

bool writeTexture(const QDir& folder, const QString& name, const QImage& picture)
{
    const QString path = folder.filePath(QStringLiteral("textures/") + name);
    if (picture.save(path, "JPG", 95))
        return true;
    std::fprintf(stderr, "3dcore_data: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv); // fonts and painting
    if (argc != 2) {
        std::fputs("usage: 3dcore_data PROGRAM_FOLDER\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath("profiles") || !folder.mkpath("textures")) {
        std::fprintf(stderr, "3dcore_data: cannot make the folders in %s\n", argv[1]);
        return 1;
    }
    if (!writeTexture(folder, QString::fromLatin1(kWallTextureName), drawn::wallTiles()))
        return 1;
    QSet<QString> texturesDrawn;
    for (const SceneRow& row : kSceneCatalogue) {
        if (row.index == kRandomSceneIndex)
            continue; // no scene, so no profile, of its own
        const QString path = folder.filePath("profiles/" + profileFileName(row.index));
        if (!WriteSceneProfile(path, builtinProfile(row.index))) {
            std::fprintf(stderr, "3dcore_data: cannot write %s\n", qPrintable(path));
            return 1;
        }
        const QString texture = QString::fromLatin1(row.profile.entityTexture);
        const auto drawTexture = sceneMaking(row.index).drawTexture;
        if (drawTexture && !texturesDrawn.contains(texture)) {
            if (!writeTexture(folder, texture, drawTexture()))
                return 1;
            texturesDrawn.insert(texture);
        }
    }
    return 0;
}
