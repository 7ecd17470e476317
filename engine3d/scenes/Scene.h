#pragma once

#include <QColor>
#include <QMatrix4x4>

#include "render/Renderer.h"

// The clock of one frame. Every movement derives from these times, never from frame counts.
struct SceneTime {
    double seconds = 0; // since the show began
    double motion = 0;  // seconds × the profile's top speed: how far the scene's own movement is
    double travel = 0;  // seconds × transition speed / 30 in/s: how far the pictures have travelled
};

// One of the scenes: what the camera looks at, how it is lit, and what is drawn.
class Scene {
public:
    virtual ~Scene() = default;

    virtual void setUp(Renderer&) {}
    virtual Camera camera(const SceneTime& time) const = 0;
    virtual Lighting lighting(const SceneTime&) const { return {}; }
    virtual QColor background() const { return Qt::black; }
    // How far the other viewpoints may swing the camera: less in closed rooms, to stay inside.
    virtual float viewpointReach() const { return 1; }
    virtual void draw(Renderer& renderer, const SceneTime& time) = 0;
};

// Helpers the scenes share.
namespace scene_util {

// A model matrix: translated, turned (degrees about x, y, z in that order) and scaled.
QMatrix4x4 place(const QVector3D& at, const QVector3D& turn = {}, const QVector3D& scale = {1, 1, 1});
// A matrix that turns the panel at `at` to face the camera.
QMatrix4x4 facing(const Renderer& renderer, const QVector3D& at, float width, float height, float roll = 0);
// Picture panels are 4:3, the shape of most photographs.
inline constexpr float kPictureAspect = 4.0f / 3.0f;
// A number in 0..1 that stays the same for the same seed.
float hash(int seed);
float smooth(float edge0, float edge1, float x);

} // namespace scene_util
