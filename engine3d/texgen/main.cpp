// Writes the 3D engine's data into a program folder: a profile for every scene in `profiles`
// (with the user's default "My 3D Scene.pro") and the wall and entity textures in `textures`.
//
//   3dcore_data PROGRAM_FOLDER

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <functional>

#include "BuiltinProfiles.h"
#include "render/DrawnTextures.h"
#include "scene3d/RunSettings.h"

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
    for (int scene = 0; scene < kSceneCount; ++scene) {
        if (scene == kRandomSceneIndex)
            continue;
        const QString path = folder.filePath("profiles/" + profileFileName(scene));
        if (!WriteSceneProfile(path, builtinProfile(scene))) {
            std::fprintf(stderr, "3dcore_data: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const std::pair<const char*, std::function<QImage()>> textures[] = {
        {kWallTextureName, drawn::wallTiles}, {"hat.jpg", drawn::topHat},       {"pole.jpg", drawn::flagPole},
        {"bars.jpg", drawn::meterBars},       {"mirror.jpg", drawn::mirrorFacets}, {"marble.jpg", drawn::marble},
        {"spiral.jpg", drawn::hypnoticSpiral}, {"grid.jpg", drawn::neonGrid},    {"lava.jpg", drawn::lava},
        {"stone.jpg", drawn::carvedStone},    {"sun.jpg", drawn::sunSurface},    {"canopy.jpg", drawn::canopyStripes},
        {"disc.jpg", drawn::accretionDisc},
    };
    for (const auto& [name, draw] : textures) {
        const QString path = folder.filePath(QStringLiteral("textures/") + QLatin1String(name));
        if (!draw().save(path, "JPG", 95)) {
            std::fprintf(stderr, "3dcore_data: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
