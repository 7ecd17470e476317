// Pictures orbit a blazing sun through its heat shimmer.
#include <cmath>

#include "render/DrawnTextures.h"
#include "render/MeshBuilder.h"
#include "scenes/SceneCatalogue.h"

using namespace scene_util;

namespace {

// Radius of the orbit along x; the depth axis is squeezed to 0.8 of it.
constexpr float kOrbit = 6.0f;
constexpr double kOrbitTime = 24.0; // seconds of travel for one turn

class ScorchingSun : public Scene {
public:
    void setUp(Renderer& r) override
    {
        // A texture the renderer already supplies takes the place of the drawn sun surface.
        surface_ = r.entity() ? r.entity() : r.texture(drawn::sunSurface());
        // Between 2 and 12 pictures, whatever the profile's block count.
        pictures_ = qBound(2, r.profile().maxBlocks, 12);
        panel_ = r.mesh(shapes::panel(1, 1, 8, 6));
    }

    QColor background() const override { return QColor(22, 4, 0); } // plain: a painted sky costs a whole-screen pass

    Camera camera(const SceneTime&) const override { return {{0, 3.0f, 14}, {0, 0, 0}}; }

    Lighting lighting(const SceneTime&) const override
    {
        return {{0.3f, 0.22f, 0.18f}, {{{0, 0, 0}, {2.2f, 1.6f, 0.9f}}}};
    }

    void draw(Renderer& r, const SceneTime& time) override
    {
        Material sun;
        sun.texture = surface_;
        sun.lit = false;
        // The sun stays tilted 10 degrees and spins about y by 12 degrees per second of motion.
        r.draw(r.sphere(), place({}, {10, float(time.motion * 12), 0}, {2.3f, 2.3f, 2.3f}), sun);
        Material corona;
        corona.texture = r.glow();
        corona.lit = false;
        corona.blend = Blend::Additive;
        // Two additive glow layers pulse by ±8%. The second is 1.55 times larger, redder, fainter
        // and turned 30 degrees.
        for (int layer = 0; layer < 2; ++layer) {
            const float pulse = 1 + 0.08f * float(std::sin(time.motion * (1.3 + layer) + layer));
            const float size = 7.0f * pulse * (1 + layer * 0.55f);
            corona.tint = QVector4D(1, 0.55f - layer * 0.15f, 0.1f, 0.85f - layer * 0.25f);
            r.draw(r.panel(), facing(r, {}, size, size, layer * 30.0f), corona);
        }
        // Pictures are drawn from smallest view-space z to largest, which is farthest first when
        // the view looks down −z, so blended edges overlap correctly.
        QList<std::pair<float, int>> order;
        for (int picture = 0; picture < pictures_; ++picture)
            order << std::pair{r.view().map(orbitPoint(time, picture)).z(), picture};
        std::sort(order.begin(), order.end());
        for (const auto& [depth, picture] : order)
            drawPicture(r, time, picture);
        drawFlares(r, time);
    }

private:
    QVector3D orbitPoint(const SceneTime& time, int picture) const
    {
        // One full turn takes 24 seconds of travel, and the pictures are evenly spaced: with 6 of
        // them, picture 1 starts at 60 degrees.
        const float angle = float(time.travel / kOrbitTime * 6.2832) + picture * 6.2832f / pictures_;
        QVector3D at(std::cos(angle) * kOrbit, 0, std::sin(angle) * kOrbit * 0.8f);
        const float tilt = qDegreesToRadians(14.0f);
        // Tilts the orbit 14 degrees about x, so the near side dips below the sun and the far side
        // rises.
        return {at.x(), -at.z() * std::sin(tilt), at.z() * std::cos(tilt)};
    }

    void drawPicture(Renderer& r, const SceneTime& time, int picture)
    {
        // Each completed orbit brings the next set of pictures. With 6 pictures and travel 50, the
        // round is 2 and picture 3 shows picture 15.
        const int round = int(time.travel / kOrbitTime);
        Material material = r.pictureMaterial(round * pictures_ + picture);
        material.shimmer = 0.06f;
        // The panel is 2.6 × 1.95, the 4:3 picture shape.
        r.draw(*panel_, facing(r, orbitPoint(time, picture), 2.6f, 1.95f), material);
    }

    void drawFlares(Renderer& r, const SceneTime& time) const
    {
        QList<Point> flares;
        for (int i = 0; i < 120; ++i) {
            // Every flare has its own life of 2 to 4 seconds and a phase offset, so they never
            // restart together. Each rises from the surface radius of 2.3 out to 4.5 while fading
            // out.
            const float life = 2 + hash(i) * 2;
            const float age = float(std::fmod(time.motion + hash(i + 9) * life, life)) / life;
            const QVector3D direction = QVector3D(hash(i + 1) - 0.5f, hash(i + 2) - 0.5f, hash(i + 3) - 0.5f).normalized();
            flares << Point{direction * (2.3f + age * 2.2f), {1, 0.7f, 0.2f, 1 - age}, 0.25f};
        }
        r.drawPoints(flares, true);
    }

    QOpenGLTexture* surface_ = nullptr;
    Mesh* panel_ = nullptr;
    int pictures_ = 6;
};

} // namespace

std::unique_ptr<Scene> makeScorchingSun() { return std::make_unique<ScorchingSun>(); }
