// Pictures on the faces of a four-dimensional cube turning through the fourth dimension.
#include <array>
#include <cmath>

#include "render/MeshBuilder.h"
#include "render/DrawnTextures.h"
#include "scenes/SceneCatalogue.h"

using namespace scene_util;

namespace {

using Point4 = std::array<float, 4>;
// Seconds of travel before every face moves on to a new picture.
constexpr double kPictureTime = 7.0;

struct Face {
    // The four corners are listed so that consecutive entries share an edge, which faceVertices
    // relies on for its two triangles.
    int corners[4]; // tesseract vertex numbers, in order around the face
};

class AnotherDimensions : public Scene {
public:
    void setUp(Renderer& r) override
    {
        grid_ = r.entity() ? r.entity() : r.texture(drawn::neonGrid());
        floor_ = r.mesh(shapes::repeated(shapes::panel(80, 80, 8, 8), 12));
        // A face of the tesseract: two axes vary, the other two are fixed at 0 or 1 (bits).
        for (int a = 0; a < 4; ++a) {
            for (int b = a + 1; b < 4; ++b) {
                // For each of the six axis pairs (a, b), the values of `fixed` with bits a and b
                // clear give four settings of the other two axes, so 24 faces in all. For example,
                // a = 0, b = 1, fixed = 4 gives corners 4, 5, 7, 6.
                for (int fixed = 0; fixed < 16; ++fixed) {
                    if (fixed & ((1 << a) | (1 << b)))
                        continue;
                    faces_ << Face{{fixed, fixed | (1 << a), fixed | (1 << a) | (1 << b), fixed | (1 << b)}};
                }
            }
        }
        // Each face gets an empty mesh that draw refills every frame, because the projected
        // corners move.
        for (int i = 0; i < faces_.size(); ++i)
            faceMeshes_ << r.mesh({});
    }

    QColor background() const override { return QColor(6, 0, 24); } // plain: a painted sky costs a whole-screen pass

    Camera camera(const SceneTime&) const override { return {{0, 1.8f, 9.5f}, {0, 0, 0}}; }

    Lighting lighting(const SceneTime&) const override
    {
        return {{0.7f, 0.7f, 0.75f}, {{{3, 5, 8}, {0.5f, 0.5f, 0.6f}}}};
    }

    void draw(Renderer& r, const SceneTime& time) override
    {
        Material floor;
        floor.texture = grid_;
        floor.lit = false;
        floor.tint = {0.7f, 0.7f, 0.9f, 1};
        // The floor gets its own black fog from 8 to 40, and the profile's fog is restored before
        // the tesseract is drawn.
        r.setFog(true, {0, 0, 0}, 8, 40);
        r.draw(*floor_, place({0, -3.6f, 0}, {-90, 0, 0}), floor);
        r.setProfileFog();

        const QList<QVector3D> corners = projectedCorners(time.motion);
        QList<std::pair<float, int>> order; // faces far to near, for blending
        for (int f = 0; f < faces_.size(); ++f) {
            QVector3D centre;
            for (int corner : faces_[f].corners)
                centre += corners[corner] / 4;
            // The key is view-space z, which is more negative farther away, so the ascending sort
            // puts the far faces first. Alpha-blended faces then lay over the ones behind them.
            order << std::pair{r.view().map(centre).z(), f};
        }
        std::sort(order.begin(), order.end());
        const int round = int(time.travel / kPictureTime);
        for (const auto& [depth, f] : order) {
            faceMeshes_[f]->update(faceVertices(faces_[f], corners));
            // Each round shifts every face's picture index by 5. pictureMaterial accepts any
            // index.
            Material material = r.pictureMaterial(f + round * 5);
            material.blend = Blend::Alpha;
            // Alpha is held at 0.72 or below, so faces behind stay visible through nearer ones.
            material.tint.setW(std::min(material.tint.w(), 0.72f));
            r.draw(*faceMeshes_[f], QMatrix4x4(), material);
        }
        QList<QVector3D> edges;
        // Each corner is paired only with the neighbour that sets one of its clear bits, so each
        // of the 32 edges is listed once.
        for (int v = 0; v < 16; ++v)
            for (int axis = 0; axis < 4; ++axis)
                if (!(v & (1 << axis)))
                    edges << corners[v] << corners[v | (1 << axis)];
        r.drawLines(edges, {0.3f, 0.9f, 1, 1});
    }

private:
    // The tesseract's corners turned in the xw and zw planes and seen from the fourth dimension.
    static QList<QVector3D> projectedCorners(double t)
    {
        // The three planes turn at different rates, so the motion does not repeat quickly.
        const float xw = float(t * 0.45), zw = float(t * 0.31), xy = float(t * 0.2);
        QList<QVector3D> out;
        for (int v = 0; v < 16; ++v) {
            Point4 p;
            for (int axis = 0; axis < 4; ++axis)
                p[axis] = (v & (1 << axis)) ? 1.0f : -1.0f;
            const auto turn = [](float& a, float& b, float angle) {
                const float c = std::cos(angle), s = std::sin(angle);
                const float na = a * c - b * s, nb = a * s + b * c;
                a = na;
                b = nb;
            };
            turn(p[0], p[3], xw);
            turn(p[2], p[3], zw);
            turn(p[0], p[1], xy);
            // The perspective is taken along w. A corner has length 2, so w stays within ±2 and
            // the divisor at least 1.2. A corner at w = 1 scales by 2.6/2.2 ≈ 1.18, and one at w =
            // −1 by 2.6/4.2 ≈ 0.62.
            const float scale = 2.6f / (3.2f - p[3]);
            out << QVector3D(p[0], p[1], p[2]) * scale * 1.25f;
        }
        return out;
    }

    static QList<Vertex> faceVertices(const Face& face, const QList<QVector3D>& corners)
    {
        const QVector3D a = corners[face.corners[0]], b = corners[face.corners[1]];
        const QVector3D c = corners[face.corners[2]], d = corners[face.corners[3]];
        // The normal comes from the edges a→b and a→d, so its side follows the corner order.
        const QVector3D normal = QVector3D::crossProduct(b - a, d - a).normalized();
        const Vertex va{a, normal, {0, 1}}, vb{b, normal, {1, 1}}, vc{c, normal, {1, 0}}, vd{d, normal, {0, 0}};
        // The quad is drawn as two triangles, (a, b, c) and (a, c, d), with the picture's top-left
        // corner at d.
        return {va, vb, vc, va, vc, vd};
    }

    QOpenGLTexture* grid_ = nullptr;
    Mesh* floor_ = nullptr;
    QList<Face> faces_;
    QList<Mesh*> faceMeshes_;
};

} // namespace

// Factory for the tesseract scene.
std::unique_ptr<Scene> makeAnotherDimensions() { return std::make_unique<AnotherDimensions>(); }
