// Pictures drift through empty space among the stars.
#include <cmath>

#include "render/MeshBuilder.h"
#include "scenes/SceneCatalogue.h"

using namespace scene_util;

namespace {

// Depth span of the star field: each star's z is wrapped into kDeep units and shifted by -kDeep +
// 8, so stars lie from z = -52 up to the camera plane at z = 8.
constexpr float kDeep = 60;
// Seconds of travel for one picture pass, during which z runs from -40 (age 0) to 4 (age 1), just
// short of the camera at z = 8.
constexpr double kCrossTime = 20.0;

// One tint per nebula panel, indexed by the loop in draw(); the alpha channel sets each cloud's
// strength under additive blending.
const QVector4D kNebulae[] = {{0.5f, 0.2f, 0.8f, 0.35f}, {0.1f, 0.3f, 0.8f, 0.3f}, {0.8f, 0.2f, 0.4f, 0.25f}};

class EmptySpace : public Scene {
public:
    void setUp(Renderer& r) override
    {
        // Counts come from the renderer's profile, clamped to fixed bounds. For example, 50
        // spheres gives 600 stars, and 200 spheres is capped at 1500.
        pictures_ = qBound(1, r.profile().maxBlocks, 10);
        stars_ = qBound(100, r.profile().spheres * 12, 1500);
    }

    Camera camera(const SceneTime&) const override { return {{0, 0, 8}, {0, 0, 0}}; }

    Lighting lighting(const SceneTime&) const override
    {
        return {{0.65f, 0.65f, 0.7f}, {{{5, 6, 10}, {0.5f, 0.5f, 0.55f}}}};
    }

    void draw(Renderer& r, const SceneTime& time) override
    {
        Material cloud;
        cloud.texture = r.glow();
        cloud.lit = false;
        cloud.fog = false;
        cloud.blend = Blend::Additive;
        for (int i = 0; i < 3; ++i) {
            cloud.tint = kNebulae[i];
            // The three clouds sit 14 apart in x, step down 4 in y at z = -70, and turn slowly
            // about z, each starting 50 degrees further on.
            r.draw(r.panel(), place({-14.0f + i * 14, 4.0f - i * 4, -70}, {0, 0, float(time.motion * 2 + i * 50)}, {55, 40, 1}), cloud);
        }
        QList<Point> stars;
        stars.reserve(stars_);
        for (int i = 0; i < stars_; ++i) {
            // The star advances 1.5 units per unit of motion and wraps back to the far end. With
            // motion 0 and hash*60 = 30, z = 30 - 60 + 8 = -22.
            const float z = float(std::fmod(hash(i) * kDeep + time.motion * 1.5, double(kDeep))) - kDeep + 8;
            const float shade = 0.6f + 0.4f * hash(i + 7);
            stars << Point{{(hash(i + 1) - 0.5f) * 60, (hash(i + 2) - 0.5f) * 40, z}, {shade, shade, 1, 1}, 0.12f};
        }
        r.drawPoints(stars, true);
        for (int picture = 0; picture < pictures_; ++picture) {
            // Adding picture/pictures_ staggers the pictures evenly. With 6 pictures at travel 10,
            // picture 0 has phase 0.5 and picture 3 has phase 1.0, which is round 1 and age 0.
            const double phase = time.travel / kCrossTime + double(picture) / pictures_;
            const int round = int(std::floor(phase));
            const float age = float(phase - round);
            // x and y are hashed from the round, so each new pass of the same slot starts at a
            // fresh position.
            const float x = (hash(round * 5 + picture) - 0.5f) * 12, y = (hash(round * 9 + picture) - 0.5f) * 7;
            const QVector3D at(x + std::sin(age * 3) * 1.2f, y, -40 + age * 44);
            // round * pictures_ + picture gives each pass of each slot its own consecutive picture
            // index.
            Material material = r.pictureMaterial(round * pictures_ + picture);
            // Alpha fades in over the first tenth of age and out over the last tenth, hiding the
            // jump when the round changes.
            material.tint.setW(material.tint.w() * smooth(0.0f, 0.1f, age) * (1 - smooth(0.9f, 1.0f, age)));
            material.blend = Blend::Alpha;
            const QVector3D spin(float(std::sin(age * 2 + picture) * 25), float(age * 90 - 45), float(age * 40));
            r.draw(r.panel(), place(at, spin, {3.2f, 2.4f, 1}), material);
        }
    }

private:
    int pictures_ = 6;
    int stars_ = 600;
};

} // namespace

std::unique_ptr<Scene> makeEmptySpace() { return std::make_unique<EmptySpace>(); }
