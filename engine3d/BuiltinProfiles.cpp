/*
 * Turns a scene's catalogue row into a SceneProfile by copying its settings field by field, and
 * reads the row's profile file name for profileFileName.
 */
#include "BuiltinProfiles.h"

#include "project/SceneCatalogue.h"

namespace {

// Clamps the index so any int gives a row: -1 gives row 0 and kSceneCount + 3 gives the last row.
// profileFileName answers empty outside the range instead.
const SceneRow& rowOf(int sceneIndex) { return kSceneCatalogue[qBound(0, sceneIndex, kSceneCount - 1)]; }

} // namespace

SceneProfile builtinProfile(int sceneIndex)
{
    const SceneDefaults& row = rowOf(sceneIndex).profile;
    SceneProfile profile;
    profile.zoomFactor = row.zoomFactor;
    profile.zoomPanning = row.zoomPanning;
    profile.zoomPanSpeed = row.zoomPanSpeed;
    profile.topSpeed = row.topSpeed;
    profile.brightness = row.brightness;
    profile.spheres = row.spheres;
    profile.segments = row.segments;
    profile.shiny = row.shiny;
    profile.entityTexture = QString::fromLatin1(row.entityTexture);
    profile.fogMode = row.linearFog ? FogMode::Linear : FogMode::None;
    profile.fogRed = row.fogRed;
    profile.fogGreen = row.fogGreen;
    profile.fogBlue = row.fogBlue;
    profile.fogRange = row.fogRange;
    // A textureFlag value that textureFlagOfValue does not recognise becomes
    // TextureFlag::Standard.
    profile.textureFlag = textureFlagOfValue(row.textureFlag).value_or(TextureFlag::Standard);
    profile.maxBlocks = row.maxBlocks;
    profile.backSegments = row.backSegments;
    return profile;
}

QString profileFileName(int sceneIndex)
{
    if (sceneIndex < 0 || sceneIndex >= kSceneCount)
        return {};
    return QString::fromLatin1(kSceneCatalogue[sceneIndex].profileFile);
}
