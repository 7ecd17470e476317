#pragma once

#include <QString>

#include "scene3d/SceneProfile.h"

// The profile each scene ships with, from its row of the scene catalogue; the build writes them
// into the program's `profiles` folder, and the engine falls back on them when a profile file
// is missing or damaged.
SceneProfile builtinProfile(int sceneIndex);

// The file in `profiles` that scene `sceneIndex` reads: the scene's name with ".pro", and
// "My 3D Scene.pro" for the custom scene; empty for the random scene and outside the catalogue.
QString profileFileName(int sceneIndex);
