#pragma once

#include <QString>
#include <QStringList>

#include "project/SceneCatalogue.h"

// The files of a 3D engine folder: the engine reads 3dtemp.dat, temp_photos/‹n›.jpg and the
// scene profiles and textures from the folder it is started in.
namespace enginefiles {

inline constexpr char kEngineProgram[] = "3dcore";
inline constexpr char kProfilesFolder[] = "profiles";
inline constexpr char kTexturesFolder[] = "textures";
inline constexpr const char* kUserProfile = kSceneCatalogue[kCustomSceneIndex].profileFile;
inline constexpr char kUserTexture[] = "mytexture.jpg";

// The argument the launcher passes the engine, in the editor test and the installed saver alike.
inline constexpr char kLauncherArgument[] = "s";
// Makes the engine ask on standard output before it ends on input.
inline constexpr char kAskBeforeQuit[] = "--ask-before-quit";

// Makes `folder` an engine folder: creates it and its temp_photos, profiles and textures, and
// copies in every profile and texture of `suppliedFolder` (the program's own) that it lacks.
// Files already there are never replaced: the user's own scene and wall picture stay. The
// paths that could not be made or copied are returned.
QStringList fillEngineFolder(const QString& folder, const QString& suppliedFolder);

} // namespace enginefiles
