#pragma once

#include <iterator>
#include <string_view>

// The scene catalogue: the 3D scenes as the rows of SceneCatalogue.def give them. The editor's
// scene list, the ranges of the project file and of 3dtemp.dat, the profiles and textures the
// build draws and the engine's choice of scene all read these rows. The engine's own columns
// of a row (its maker and texture drawing) are read by engine3d/scenes/SceneCatalogue.h, so
// that this side stays plain data that any part of the program can include.

// The profile a scene ships with, in the order of the profile's lines.
struct SceneDefaults {
    double zoomFactor = 1;
    bool zoomPanning = false;
    double zoomPanSpeed = 1;
    double topSpeed = 1;
    int brightness = 500;
    int spheres = 10;
    int segments = 16;
    int shiny = 50;                 // slider position, 0..100
    const char* entityTexture = ""; // in `textures`; "" for none
    bool linearFog = false;
    int fogRed = 0;
    int fogGreen = 0;
    int fogBlue = 0;
    int fogRange = 0;               // slider position, 0..10
    int textureFlag = 0;            // as the profile writes it: 0, 1, 2, 4, 8 or 64
    int maxBlocks = 10;
    int backSegments = 10;
};

struct SceneRow {
    int index;               // what projects and 3dtemp.dat store: the row's position
    const char* name;        // the entry of the editor's scene list
    const char* profileFile; // the scene's profile in `profiles`; "" for the random scene
    SceneDefaults profile;   // the profile the build writes and the engine falls back on
};

inline constexpr SceneRow kSceneCatalogue[] = {
#define SCENE(index, name, profileFile, make, drawTexture, ...) SceneRow{index, name, profileFile, SceneDefaults{__VA_ARGS__}},
#define RANDOM_SCENE(index, name) SceneRow{index, name, "", SceneDefaults{}},
#include "project/SceneCatalogue.def"
#undef SCENE
#undef RANDOM_SCENE
};

inline constexpr int kSceneCount = int(std::size(kSceneCatalogue));

// The index of the row whose list entry is `name`; a name no row has does not compile.
consteval int sceneIndexNamed(std::string_view name)
{
    for (const SceneRow& row : kSceneCatalogue)
        if (name == row.name)
            return row.index;
    throw "no scene of that name";
}

inline constexpr int kRandomSceneIndex = sceneIndexNamed("~Random scene");
inline constexpr int kCustomSceneIndex = sceneIndexNamed("CUSTOM SCENE"); // the user's own, "My 3D Scene.pro"

namespace scene_catalogue_checks {
consteval bool indexesArePositions()
{
    for (int position = 0; position < kSceneCount; ++position)
        if (kSceneCatalogue[position].index != position)
            return false;
    return true;
}
static_assert(indexesArePositions(), "a scene's index is its row's position");
} // namespace scene_catalogue_checks
