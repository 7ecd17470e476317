#pragma once

#include <QString>
#include <QStringList>

#include "scene3d/RunSettings.h"

// What a 3D saver's installer carries beside the package folder: this project's prepared
// textures, its run settings, the scene profiles and textures, and the engine.
struct Scene3DPackageInput {
    QStringList textures;  // the texture list, in order
    RunSettings settings;  // the texture count is taken from `textures`
    QString engineFolder;  // the editor's engine folder: its profiles and textures (the user's own scene among them)
    QString programFolder; // the program's own profiles and textures, and the engine
    QString engineFileName;
};

// Lays out `folder` (made afresh: anything left there by an earlier run goes) with
// temp_photos/1.jpg .. ‹count›.jpg prepared from this project's textures and nothing else,
// 3dtemp.dat, profiles/, textures/ and the engine. Empty on success; otherwise the reason.
QString stageScene3D(const Scene3DPackageInput& input, const QString& folder);

// The 3D folder of a run: beside the package folder, so that it is not installed as part of it.
QString scene3DStagingFolder(const QString& stagingFolder, const QString& title);
