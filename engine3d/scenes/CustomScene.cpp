// The user's own scene: a room with the chosen wall picture, balls dressed with the entity
// texture, and a ring of pictures, all as the profile "My 3D Scene.pro" sets them.
#include <cmath>

#include "render/MeshBuilder.h"
#include "scenes/SceneCatalogue.h"

using namespace scene_util;

namespace {

// Seconds for one full turn of the picture ring.
constexpr double kTurnTime = 24.0;

class CustomScene : public Scene {
public:
    void setUp(Renderer& r) override
    {
        // The room is 20 by 10 by 20, with the profile's segments held between 1 and 24.
        room_ = r.mesh(shapes::room(20, 10, 20, qBound(1, r.profile().backSegments, 24), 3, false));
        pictures_ = qBound(1, r.profile().maxBlocks, 16);
        // Zero balls is allowed, and the profile's count is capped at 30.
        balls_ = qBound(0, r.profile().spheres, 30);
    }

    Camera camera(const SceneTime&) const override { return {{0, 1.5f, 13}, {0, 0, 0}}; }

    Lighting lighting(const SceneTime& time) const override
    {
        // The main light circles at radius 6 and height 4, at half a radian a second. A dim second
        // light stays fixed.
        const float angle = float(time.motion * 0.5);
        return {{0.35f, 0.35f, 0.35f},
                {{{std::cos(angle) * 6, 4, std::sin(angle) * 6}, {0.9f, 0.9f, 0.85f}}, {{0, -3, 7}, {0.3f, 0.3f, 0.4f}}}};
    }

    void draw(Renderer& r, const SceneTime& time) override
    {
        Material walls;
        walls.texture = r.wall();
        r.draw(*room_, QMatrix4x4(), walls);
        const float turn = float(time.travel / kTurnTime * 360);
        // round goes up with each full turn, so the ring shows its next pictures once per turn.
        const int round = int(time.travel / kTurnTime);
        // The ring widens with the picture count: six pictures give radius 4.1.
        const float radius = 2.0f + pictures_ * 0.35f;
        for (int picture = 0; picture < pictures_; ++picture) {
            const float angle = turn + picture * 360.0f / pictures_;
            const float radians = qDegreesToRadians(angle);
            r.draw(r.panel(), place({std::sin(radians) * radius, 0, std::cos(radians) * radius}, {0, angle, 0}, {2.4f, 1.8f, 1}),
                   r.pictureMaterial(round * pictures_ + picture));
        }
        Material ball;
        ball.texture = r.entity();
        // Without an entity texture, the balls are plain grey.
        ball.tint = r.entity() ? QVector4D(1, 1, 1, 1) : QVector4D(0.8f, 0.8f, 0.85f, 1);
        ball.sphereMap = r.profile().textureFlag == TextureFlag::SphericalReflection;
        for (int i = 0; i < balls_; ++i) {
            // Offsets 50 apart keep each ball's speed, phase, orbit, height and size inputs apart,
            // since there are at most 30 balls.
            const float speed = 0.3f + hash(i) * 0.5f;
            const float angle = float(time.motion) * speed + hash(i + 50) * 6.28f;
            const float orbit = 3 + hash(i + 100) * 5;
            // Balls orbit at radius 3 to 8, at heights from −3 to 3, and bob 0.5 at twice the
            // orbit rate.
            const QVector3D at(std::cos(angle) * orbit, -3 + hash(i + 150) * 6 + std::sin(angle * 2) * 0.5f, std::sin(angle) * orbit);
            // Ball radius runs from 0.35 to 0.75.
            r.draw(r.sphere(), place(at, {0, angle * 50, 0}, QVector3D(1, 1, 1) * (0.35f + hash(i + 200) * 0.4f)), ball);
        }
    }

private:
    Mesh* room_ = nullptr;
    int pictures_ = 6;
    int balls_ = 6;
};

} // namespace

std::unique_ptr<Scene> makeCustomScene() { return std::make_unique<CustomScene>(); }
