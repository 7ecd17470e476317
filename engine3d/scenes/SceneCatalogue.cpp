/*
 * Maps a catalogue row index to its scene maker and texture drawer, with the table built from the
 * same row list the header expands.
 */
#include "scenes/SceneCatalogue.h"

#include <iterator>

#include "render/DrawnTextures.h"

namespace {

const SceneMaking kMakings[] = {
#define SCENE(index, name, profileFile, make, drawTexture, ...) SceneMaking{make, drawTexture},
#define RANDOM_SCENE(index, name) SceneMaking{},
#include "project/SceneCatalogue.def"
#undef SCENE
#undef RANDOM_SCENE
};
// Fails the build unless every catalogue row yields exactly one entry.
static_assert(std::size(kMakings) == kSceneCount);

} // namespace

SceneMaking sceneMaking(int sceneIndex)
{
    if (sceneIndex < 0 || sceneIndex >= kSceneCount)
        return {};
    return kMakings[sceneIndex];
}

std::unique_ptr<Scene> makeScene(int sceneIndex)
{
    const SceneMaking making = sceneMaking(sceneIndex);
    // Out-of-range indexes and the random row have no maker, so they get the custom scene.
    return making.make ? making.make() : makeCustomScene();
}
