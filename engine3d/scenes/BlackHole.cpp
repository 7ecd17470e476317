// Pictures spiral into a black hole across its swirling accretion disc.
#include <cmath>

#include "render/DrawnTextures.h"
#include "render/MeshBuilder.h"
#include "scenes/SceneCatalogue.h"

using namespace scene_util;

namespace {

constexpr float kHorizon = 1.2f;
constexpr float kOuter = 8.0f;
constexpr double kFallTime = 12.0;
constexpr float kTilt = 12; // degrees the disc leans towards the viewer

class BlackHole : public Scene {
public:
    void setUp(Renderer& r) override
    {
        disc_ = r.entity() ? r.entity() : r.texture(drawn::accretionDisc());
        // Both rings use the profile's segment count, held between 12 and 96.
        const int segments = qBound(12, r.profile().backSegments, 96);
        // The disc starts 5% outside the horizon and runs out to kOuter. The photon ring spans
        // from the horizon to 1.25 times it.
        ring_ = r.mesh(shapes::ring(kHorizon * 1.05f, kOuter, segments));
        photonRing_ = r.mesh(shapes::ring(kHorizon, kHorizon * 1.25f, segments));
        // Between 2 and 12 pictures fall at once.
        pictures_ = qBound(2, r.profile().maxBlocks, 12);
        for (int i = 0; i < 500; ++i) {
            // Input offsets 501 apart give each star's three axes, shade and size distinct hash
            // inputs. Every star then sits on a sphere of radius 90.
            const QVector3D direction = QVector3D(hash(i) - 0.5f, hash(i + 501) - 0.5f, hash(i + 1002) - 0.5f).normalized();
            const float shade = 0.5f + 0.5f * hash(i + 1503);
            stars_ << Point{direction * 90, {shade, shade, 1, 1}, 0.25f + hash(i + 2004) * 0.35f};
        }
    }

    Camera camera(const SceneTime&) const override { return {{0, 4.2f, 12}, {0, 0, 0}}; }

    Lighting lighting(const SceneTime&) const override
    {
        return {{0.55f, 0.45f, 0.4f}, {{{0, 1, 0}, {1.2f, 0.8f, 0.5f}}}};
    }

    void draw(Renderer& r, const SceneTime& time) override
    {
        r.drawPoints(stars_, true);
        const QMatrix4x4 plane = place({}, {kTilt, 0, 0});
        Material swirl;
        swirl.texture = disc_;
        swirl.lit = false;
        swirl.blend = Blend::Additive;
        // The disc turns 40 degrees a second about its own axis. A second copy, at half size in x
        // and z, lifted 0.02, tinted and turning 65 degrees a second, is added on top.
        r.draw(*ring_, plane * place({}, {0, float(time.motion * 40), 0}), swirl);
        swirl.tint = {0.6f, 0.5f, 0.9f, 0.6f};
        r.draw(*ring_, plane * place({0, 0.02f, 0}, {0, float(time.motion * 65), 0}, {0.5f, 1, 0.5f}), swirl);
        Material dark;
        dark.tint = {0, 0, 0, 1};
        dark.lit = false;
        // The unlit black sphere at the horizon radius hides the disc behind it.
        r.draw(r.sphere(), place({}, {}, QVector3D(1, 1, 1) * kHorizon), dark);
        Material rim;
        rim.tint = {1, 0.8f, 0.5f, 1};
        rim.lit = false;
        rim.blend = Blend::Additive;
        r.draw(*photonRing_, plane * place({0, 0.03f, 0}), rim);
        for (int picture = 0; picture < pictures_; ++picture)
            drawPicture(r, time, plane, picture);
    }

private:
    void drawPicture(Renderer& r, const SceneTime& time, const QMatrix4x4& plane, int picture)
    {
        // Pictures are staggered by picture/pictures_ of a fall. round is the whole number of
        // falls and age the fraction. For example, travel 18 with picture 2 of 8 gives phase 1.75,
        // round 1 and age 0.75.
        const double phase = time.travel / kFallTime + double(picture) / pictures_;
        const int round = int(std::floor(phase));
        const float age = float(phase - round);
        // The radius runs from kOuter + 1 = 9 at age 0 down to the horizon at age 1. At age 0.75,
        // 0.25^0.8 ≈ 0.33, which gives about 3.8.
        const float radius = kHorizon + (kOuter + 1 - kHorizon) * std::pow(1 - age, 0.8f);
        // The quadratic term makes each picture wind faster as it falls in.
        const float angle = picture * 6.2832f / pictures_ + round * 1.3f + 9.0f * age * age + age * 3;
        const QVector3D at = plane.map(QVector3D(std::cos(angle) * radius, 0.5f * (1 - age), std::sin(angle) * radius));
        const float size = 2.6f * (1 - age * age);
        const float stretch = 1 + 1.8f * age * age; // pulled long as it nears the hole
        // Size falls to 0 at age 1, so this skips only the last moment of a fall.
        if (size < 0.05f)
            return;
        // Each new fall gives a picture a new index, so every slot shows fresh pictures.
        Material material = r.pictureMaterial(round * pictures_ + picture);
        material.tint.setW(material.tint.w() * (1 - smooth(0.8f, 1.0f, age)));
        material.blend = Blend::Alpha;
        // Width is size × stretch and height is 0.75 × size / stretch. At age 0.75, size 1.14 and
        // stretch 2.01 give a panel of about 2.28 by 0.42.
        r.draw(r.panel(), facing(r, at, size * stretch, size * 0.75f / stretch, qRadiansToDegrees(angle) * 0.3f), material);
    }

    QOpenGLTexture* disc_ = nullptr;
    Mesh* ring_ = nullptr;
    Mesh* photonRing_ = nullptr;
    QList<Point> stars_;
    int pictures_ = 8;
};

} // namespace

std::unique_ptr<Scene> makeBlackHole() { return std::make_unique<BlackHole>(); }
