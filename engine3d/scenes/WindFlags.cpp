// Pictures wave as cloth flags on poles under a cloudy sky.
#include <cmath>

#include "render/DrawnTextures.h"
#include "render/MeshBuilder.h"
#include "scenes/SceneCatalogue.h"

using namespace scene_util;

namespace {

constexpr float kFlagWidth = 3.4f;
constexpr float kFlagHeight = 2.5f;
constexpr float kSpacing = 4.6f;
constexpr double kPictureTime = 9.0; // seconds of travel a picture flies before the next is hoisted

class WindFlags : public Scene {
public:
    void setUp(Renderer& r) override
    {
        sky_ = r.texture(drawn::cloudySky());
        flags_ = qBound(1, r.profile().maxBlocks, 5);
        // The cloth's column count sets the wave detail: 8 to 40 columns of 10 rows.
        columns_ = qBound(8, r.profile().backSegments, 40);
        // Each flag gets an empty mesh here, which drawFlag refills every frame.
        for (int flag = 0; flag < flags_; ++flag)
            cloths_ << r.mesh({});
        pole_ = r.mesh(shapes::tube(0.09f, 7, 12, 1, false));
        ground_ = r.mesh(shapes::panel(80, 40));
    }

    Camera camera(const SceneTime&) const override { return {{0, 0.4f, 12}, {0, 0.6f, 0}}; }

    Lighting lighting(const SceneTime&) const override
    {
        return {{0.45f, 0.45f, 0.5f}, {{{-12, 14, 12}, {1.0f, 0.95f, 0.85f}}}};
    }

    QColor background() const override { return QColor(120, 170, 230); }

    void draw(Renderer& r, const SceneTime& time) override
    {
        r.drawBackdrop(sky_);
        Material grass;
        grass.tint = {0.25f, 0.55f, 0.2f, 1};
        grass.specular = 0;
        r.draw(*ground_, place({0, -3.5f, -10}, {-90, 0, 0}), grass);
        for (int flag = 0; flag < flags_; ++flag)
            drawFlag(r, time, flag);
    }

private:
    void drawFlag(Renderer& r, const SceneTime& time, int flag)
    {
        // Pole slots are centred on 0 and shifted left by half a flag, so each pole and its flag
        // are centred together. With 3 flags the poles stand at −6.3, −1.7 and 2.9.
        const float x = (flag - (flags_ - 1) / 2.0f) * kSpacing - kFlagWidth / 2;
        Material metal;
        metal.texture = r.entity();
        metal.specular = 0.6f;
        r.draw(*pole_, place({x, 0, 0}), metal);
        Material knob;
        knob.tint = {0.95f, 0.8f, 0.2f, 1};
        r.draw(r.sphere(), place({x, 3.6f, 0}, {}, {0.18f, 0.18f, 0.18f}), knob);

        // The phase of 1.7 per flag keeps the flags from waving in unison.
        cloths_[flag]->update(cloth(float(time.motion) * 1.2f + flag * 1.7f, x));
        // The 0.37 offset staggers when each flag's picture is replaced.
        const int round = int(std::floor(time.travel / kPictureTime + flag * 0.37));
        // The cloth vertices are already in world space, so the model matrix is the identity.
        r.draw(*cloths_[flag], QMatrix4x4(), r.pictureMaterial(round * flags_ + flag));
    }

    // The cloth of a flag hoisted at `poleX`, waving at moment `t`.
    QList<Vertex> cloth(float t, float poleX) const
    {
        const int rows = 10;
        const auto wave = [&](float u, float v) {
            // Amplitude grows with u, so the cloth is still at the pole and moves most at the free
            // edge; a smaller ripple runs down the height.
            return 0.55f * u * std::sin(u * 5.5f - t * 4.0f) + 0.12f * u * std::sin(v * 4 + t * 2.7f);
        };
        const auto at = [&](int column, int row) {
            const float u = float(column) / columns_, v = float(row) / rows;
            const float z = wave(u, v);
            // A forward difference of 0.01 in u, over its world width, gives the slope. The normal
            // leans against it, and the slope down the height is ignored.
            const float slope = (wave(u + 0.01f, v) - z) / (0.01f * kFlagWidth);
            // The free end draws 4% closer to the pole and sags by 0.25·u², so at u = 1 it is 0.25
            // lower.
            const QVector3D position(poleX + u * kFlagWidth * (1 - 0.04f * u), 3.3f - v * kFlagHeight - u * u * 0.25f, z);
            return Vertex{position, QVector3D(-slope, 0, 1).normalized(), {u, v}};
        };
        QList<Vertex> out;
        // Two triangles, six vertices, per cell; column runs to columns_, so u reaches 1 at the
        // free edge.
        out.reserve(columns_ * rows * 6);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns_; ++column)
                out << at(column, row) << at(column + 1, row) << at(column + 1, row + 1)
                    << at(column, row) << at(column + 1, row + 1) << at(column, row + 1);
        return out;
    }

    QOpenGLTexture* sky_ = nullptr;
    QList<Mesh*> cloths_;
    Mesh* pole_ = nullptr;
    Mesh* ground_ = nullptr;
    int flags_ = 3;
    int columns_ = 16;
};

} // namespace

std::unique_ptr<Scene> makeWindFlags() { return std::make_unique<WindFlags>(); }
