#include "BuiltinProfiles.h"

#include "project/SceneLists.h"
#include "scene3d/RunSettings.h"

namespace {

struct ProfileRow {
    double zoom;
    bool panning;
    double panSpeed;
    double topSpeed;
    int brightness;
    int spheres;
    int segments;
    int shiny;
    const char* entity;
    bool fog;
    int red, green, blue, fogRange;
    TextureFlag flag;
    int maxBlocks;
    int backSegments;
};

// One row per scene index; the random scene's row is never read as a scene of its own.
const ProfileRow kRows[kSceneCount] = {
    // zoom pan  speed top  bright sph seg shiny entity          fog    r    g    b  range flag                              blocks back
    {1.0, false, 1.0, 1.0, 520, 30, 24, 60, "hat.jpg",       false,  20,  10,  40, 0, TextureFlag::Mipmapped,           6, 16},  // Prestidigitation
    {1.0, true,  0.5, 1.0, 560,  0, 16, 20, "pole.jpg",      false, 170, 200, 230, 0, TextureFlag::Mipmapped,           3, 24},  // Wind flags
    {1.0, true,  0.8, 1.0, 520,  0, 12, 40, "bars.jpg",      true,    5,   5,  20, 3, TextureFlag::Standard,            5, 16},  // Spectrum analysis
    {1.0, false, 1.0, 1.0, 420,  1, 24, 90, "mirror.jpg",    false,   0,   0,   0, 0, TextureFlag::Mipmapped,           6, 12},  // Discotheque
    {1.0, false, 1.0, 1.0, 540,  6, 20, 60, "marble.jpg",    false,   0,   0,   0, 0, TextureFlag::Mipmapped,           6, 8},   // Collisions
    {1.0, false, 1.0, 1.0, 500,  0, 32, 10, "spiral.jpg",    true,    0,   0,   0, 4, TextureFlag::Mipmapped,          12, 32},  // Hypnosis
    {1.0, true,  0.6, 1.0, 540,  0, 12, 50, "grid.jpg",      false,   0,   0,  20, 0, TextureFlag::Alpha,               8, 16},  // Another dimensions
    {1.0, false, 1.0, 1.0, 560, 40, 16, 30, "lava.jpg",      true,  150,  30,   5, 5, TextureFlag::Mipmapped,           5, 24},  // In volcano
    {1.0, true,  0.4, 1.0, 480,  4, 12, 20, "stone.jpg",     true,   20,  12,   5, 3, TextureFlag::Mipmapped,           6, 16},  // Maya grotto
    {1.0, false, 1.0, 1.0, 600,  0, 32, 30, "sun.jpg",       false,   0,   0,   0, 0, TextureFlag::Mipmapped,           6, 16},  // Scorching sun
    {1.0, false, 1.0, 1.0, 520,  0, 12, 100, "",             false,   0,   0,   0, 0, TextureFlag::Masked,              4, 12},  // Magic glass
    {1.0, false, 1.0, 1.0, 500,  0, 16, 50, "",              false,   0,   0,   0, 0, TextureFlag::Standard,            6, 16},  // ~Random scene
    {1.0, true,  0.5, 1.0, 520, 14, 16, 40, "canopy.jpg",    false,   0,   0,   0, 0, TextureFlag::Mipmapped,           8, 24},  // Evening party
    {1.0, false, 1.0, 1.0, 560,  0, 48, 20, "disc.jpg",      false,   0,   0,   0, 0, TextureFlag::Mipmapped,           8, 48},  // Black Hole
    {1.0, true,  0.3, 0.6, 460, 30, 12, 10, "",              true,  120, 140, 170, 6, TextureFlag::Alpha,               5, 12},  // Spirit room
    {1.0, true,  0.3, 1.0, 520, 60, 16, 30, "",              false,   0,   0,   0, 0, TextureFlag::Mipmapped,           6, 16},  // Empty space
    {1.0, false, 1.0, 1.0, 500,  6, 20, 60, "marble.jpg",    true,   40,  40,  60, 2, TextureFlag::SphericalReflection, 6, 12},  // CUSTOM SCENE
};

} // namespace

SceneProfile builtinProfile(int sceneIndex)
{
    const ProfileRow& row = kRows[qBound(0, sceneIndex, kSceneCount - 1)];
    SceneProfile profile;
    profile.zoomFactor = row.zoom;
    profile.zoomPanning = row.panning;
    profile.zoomPanSpeed = row.panSpeed;
    profile.topSpeed = row.topSpeed;
    profile.brightness = row.brightness;
    profile.spheres = row.spheres;
    profile.segments = row.segments;
    profile.shiny = row.shiny;
    profile.entityTexture = QString::fromLatin1(row.entity);
    profile.fogMode = row.fog ? FogMode::Linear : FogMode::None;
    profile.fogRed = row.red;
    profile.fogGreen = row.green;
    profile.fogBlue = row.blue;
    profile.fogRange = row.fogRange;
    profile.textureFlag = row.flag;
    profile.maxBlocks = row.maxBlocks;
    profile.backSegments = row.backSegments;
    return profile;
}

QString profileFileName(int sceneIndex)
{
    if (sceneIndex == kCustomSceneIndex)
        return QStringLiteral("My 3D Scene.pro");
    return sceneNames().value(sceneIndex) + QStringLiteral(".pro");
}
