// Translucent pictures drift like ghosts through a foggy room.
#include <cmath>

#include "render/MeshBuilder.h"
#include "scenes/SceneCatalogue.h"

using namespace scene_util;

namespace {

constexpr double kPictureTime = 12.0;

class SpiritRoom : public Scene {
public:
    void setUp(Renderer& r) override
    {
        // The wall segment count comes from the profile, kept between 1 and 16.
        room_ = r.mesh(shapes::room(22, 9, 26, qBound(1, r.profile().backSegments, 16), 3));
        pictures_ = qBound(1, r.profile().maxBlocks, 10);
        // Zero wisps is allowed, which leaves the point list empty.
        wisps_ = qBound(0, r.profile().spheres, 100);
    }

    Camera camera(const SceneTime&) const override { return {{0, 0.2f, 8}, {0, 0, -2}}; }
    // Other viewpoints swing half as far, to keep the camera inside the room.
    float viewpointReach() const override { return 0.5f; }

    Lighting lighting(const SceneTime& time) const override
    {
        // The product of two sines stays in −1..1, so the light varies between 0.6 and 1.0 of its
        // colour. It follows show seconds, not motion.
        const float flicker = 0.8f + 0.2f * float(std::sin(time.seconds * 2.3) * std::sin(time.seconds * 0.7));
        return {{0.3f, 0.33f, 0.4f}, {{{0, 3.5f, 2}, QVector3D(0.6f, 0.7f, 0.9f) * flicker}}};
    }

    QColor background() const override { return QColor(60, 70, 90); }

    void draw(Renderer& r, const SceneTime& time) override
    {
        Material walls;
        walls.texture = r.wall();
        walls.tint = {0.5f, 0.55f, 0.7f, 1};
        r.draw(*room_, place({0, 0, -2.5f}), walls);
        QList<std::pair<float, int>> order;
        for (int picture = 0; picture < pictures_; ++picture)
            order << std::pair{r.view().map(drift(time, picture)).z(), picture};
        std::sort(order.begin(), order.end());
        for (const auto& [depth, picture] : order) {
            const QVector3D at = drift(time, picture);
            Material aura;
            aura.texture = r.glow();
            aura.tint = {0.6f, 0.8f, 1, 0.5f};
            aura.lit = false;
            aura.blend = Blend::Additive;
            // A camera-facing glow is drawn first, behind the picture at the same spot.
            r.draw(r.panel(), facing(r, at, 3.8f, 3.0f), aura);
            // Every picture switches at once, each 12 seconds of travel.
            Material ghost = r.pictureMaterial(int(time.travel / kPictureTime) * pictures_ + picture);
            ghost.blend = Blend::Alpha;
            // Opacity is capped at 0.62, and a lower alpha already on the material is kept.
            ghost.tint = QVector4D(0.95f, 1.0f, 1.05f, std::min(ghost.tint.w(), 0.62f));
            ghost.lit = false;
            // Each picture sways up to ±30 degrees of yaw and ±8 of roll, out of phase with the
            // others.
            const float yaw = float(std::sin(time.motion * 0.2 + picture) * 30);
            r.draw(r.panel(), place(at, {0, yaw, float(std::sin(time.motion * 0.3 + picture * 2) * 8)}, {2.8f, 2.1f, 1}), ghost);
        }
        QList<Point> orbs;
        for (int i = 0; i < wisps_; ++i) {
            // Each wisp moves at its own rate, between 0.1 and 0.2 times motion.
            const float t = float(time.motion) * (0.1f + 0.1f * hash(i));
            orbs << Point{{std::sin(t + hash(i + 1) * 6.3f) * 8, std::sin(t * 1.3f + i) * 3, -4 + std::cos(t + hash(i + 2) * 6.3f) * 7},
                          {0.8f, 0.9f, 1, 0.6f}, 0.22f};
        }
        r.drawPoints(orbs, true);
    }

private:
    QVector3D drift(const SceneTime& time, int picture) const
    {
        // The 2.1 phase per picture keeps them apart. Positions span x ±5, y ±1.6 and z −8..2.
        const double t = time.travel * 0.12 + picture * 2.1;
        return QVector3D(float(std::sin(t * 0.9) * 5), float(std::sin(t * 1.4 + picture) * 1.6),
                         float(-3 + std::cos(t * 0.7) * 5));
    }

    Mesh* room_ = nullptr;
    int pictures_ = 5;
    int wisps_ = 30;
};

} // namespace

std::unique_ptr<Scene> makeSpiritRoom() { return std::make_unique<SpiritRoom>(); }
