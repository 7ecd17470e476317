// Inside a volcano: glowing red fog, a lava lake below, embers and pictures rising from it.
#include <cmath>

#include "render/DrawnTextures.h"
#include "render/MeshBuilder.h"
#include "scenes/SceneCatalogue.h"

using namespace scene_util;

namespace {

// Height of the lava surface. The low light, the pictures' start and the embers' start are all
// measured from it.
constexpr float kLake = -4.2f;
// Seconds of travel for one picture's rise from the lake.
constexpr double kRiseTime = 11.0;

class InVolcano : public Scene {
public:
    void setUp(Renderer& r) override
    {
        // The entity texture is used if present, otherwise drawn lava.
        lava_ = r.entity() ? r.entity() : r.texture(drawn::lava());
        rock_ = r.texture(drawn::basalt());
        lake_ = r.mesh(shapes::repeated(shapes::panel(60, 60, 12, 12), 4));
        crater_ = r.mesh(shapes::tube(16, 26, qBound(8, r.profile().backSegments, 48), 8, true, 2));
        // Pictures come from maxBlocks, clamped to 1..10; embers from spheres * 5, clamped to
        // 10..500.
        pictures_ = qBound(1, r.profile().maxBlocks, 10);
        embers_ = qBound(10, r.profile().spheres * 5, 500);
        panel_ = r.mesh(shapes::panel(1, 1, 6, 4));
    }

    Camera camera(const SceneTime&) const override { return {{0, 0.3f, 11}, {0, 0.4f, 0}}; }

    Lighting lighting(const SceneTime& time) const override
    {
        // A product of two sines lies in [-1, 1], so flicker stays between 0.7 and 1.0 and scales
        // only the lake light.
        const float flicker = 0.85f + 0.15f * float(std::sin(time.seconds * 7.3) * std::sin(time.seconds * 3.1));
        return {{0.25f, 0.1f, 0.08f}, {{{0, kLake + 1, 2}, QVector3D(1.6f, 0.6f, 0.2f) * flicker}, {{0, 9, 6}, {0.35f, 0.2f, 0.15f}}}};
    }

    QColor background() const override { return QColor(60, 8, 2); }

    void draw(Renderer& r, const SceneTime& time) override
    {
        Material walls;
        walls.texture = rock_;
        r.draw(*crater_, place({0, 4, 0}, {0, float(time.motion * 2), 0}), walls);
        Material molten;
        molten.texture = lava_;
        molten.lit = false;
        molten.shimmer = 0.15f;
        // The lake is laid flat and turns slowly about its own axis.
        r.draw(*lake_, place({0, kLake, 0}, {-90, 0, float(time.motion * 3)}), molten);
        for (int picture = 0; picture < pictures_; ++picture)
            drawPicture(r, time, picture);
        drawEmbers(r, time);
    }

private:
    void drawPicture(Renderer& r, const SceneTime& time, int picture)
    {
        // The phase is staggered by picture index, so the pictures leave the lake at even
        // intervals.
        const double phase = time.travel / kRiseTime + double(picture) / pictures_;
        const int round = int(std::floor(phase));
        const float age = float(phase - round);
        // x is re-hashed each round and sways by up to 0.6 as the picture rises.
        const float x = (hash(round * 13 + picture) - 0.5f) * 9 + std::sin(age * 5 + picture) * 0.6f;
        const float z = -2 + hash(round * 7 + picture * 3) * 4;
        // The picture rises 11 units over its life, from y = -3.7 to 7.3.
        const QVector3D at(x, kLake + 0.5f + age * 11, z);
        // emerge multiplies the panel's width and height, so the picture grows from nothing as it
        // leaves the lake.
        const float emerge = smooth(0.0f, 0.1f, age);
        const float yaw = std::sin(age * 4 + picture) * 25;
        Material halo;
        halo.texture = r.glow();
        halo.tint = {1, 0.35f, 0.05f, 0.9f};
        halo.lit = false;
        halo.blend = Blend::Additive;
        // The second place() is applied in the picture's own frame, so the halo turns with the yaw
        // and sits 0.05 back along its local z.
        r.draw(r.panel(), place(at, {0, yaw, 0}) * place({0, 0, -0.05f}, {}, {3.0f, 2.4f, 1}), halo);
        Material material = r.pictureMaterial(round * pictures_ + picture);
        material.lit = false; // the pictures keep their own colours in the red glow
        // Green and blue are scaled down slightly to warm the picture without lighting it.
        material.tint *= QVector4D(1.0f, 0.93f, 0.88f, 1);
        material.shimmer = 0.04f;
        r.draw(*panel_, place(at, {0, yaw, std::sin(age * 3) * 6}, {2.4f * emerge, 1.8f * emerge, 1}), material);
    }

    void drawEmbers(Renderer& r, const SceneTime& time) const
    {
        QList<Point> embers;
        embers.reserve(embers_);
        for (int i = 0; i < embers_; ++i) {
            const float life = 4 + hash(i) * 4;
            // age is the fraction of this ember's life. The hashed offset staggers ember starts,
            // and alpha 1 - age fades each ember as it climbs 13 units.
            const float age = float(std::fmod(time.motion + hash(i + 500) * life, life)) / life;
            const float x = (hash(i + 1000) - 0.5f) * 20 + std::sin(age * 6 + i) * 0.8f;
            const float z = (hash(i + 2000) - 0.5f) * 14 - 2;
            // Offsets of 500, 1000, 2000 and 3000 draw separate hash values from the same ember
            // index.
            embers << Point{{x, kLake + age * 13, z}, {1, 0.45f + 0.4f * hash(i + 3000), 0.1f, 1 - age}, 0.12f};
        }
        r.drawPoints(embers, true);
    }

    QOpenGLTexture* lava_ = nullptr;
    QOpenGLTexture* rock_ = nullptr;
    Mesh* lake_ = nullptr;
    Mesh* crater_ = nullptr;
    Mesh* panel_ = nullptr;
    int pictures_ = 5;
    int embers_ = 300;
};

} // namespace

std::unique_ptr<Scene> makeInVolcano() { return std::make_unique<InVolcano>(); }
