// A turning spiral tunnel lined with pictures that stream towards the viewer.
#include <cmath>

#include "render/MeshBuilder.h"
#include "render/DrawnTextures.h"
#include "scenes/SceneCatalogue.h"

using namespace scene_util;

namespace {

constexpr float kRadius = 3.2f;
constexpr float kLength = 64;
// A picture covers the tunnel once per kPassTime seconds, with its phase staggered by its index.
constexpr double kPassTime = 16.0; // seconds of travel a picture takes down the tunnel

class Hypnosis : public Scene {
public:
    void setUp(Renderer& r) override
    {
        const int slices = qBound(8, r.profile().backSegments, 48);
        // The tunnel tube's radius and length are the same kRadius and kLength that drawPicture
        // uses to place panels on its wall.
        tunnel_ = r.mesh(shapes::tube(kRadius, kLength, slices, 24, true, 8));
        // The entity texture is used if present, otherwise a drawn spiral.
        spiral_ = r.entity() ? r.entity() : r.texture(drawn::hypnoticSpiral());
        pictures_ = qBound(3, r.profile().maxBlocks, 24);
        panel_ = r.mesh(shapes::panel(1, 1, 4, 3));
    }

    Camera camera(const SceneTime&) const override { return {{0, 0, 1.2f}, {0, 0, -3}}; }
    float viewpointReach() const override { return 0.6f; }

    void draw(Renderer& r, const SceneTime& time) override
    {
        // Degrees of turn, 45 per unit of motion. It is shared by the tunnel walls and the far
        // glow, and at 0.6 times the speed by the pictures.
        const float turn = float(time.motion * 45);
        Material walls;
        walls.texture = spiral_;
        walls.lit = false;
        // The tunnel's centre sits at z = -30 (-64 / 2 + 2), ahead of the camera at z = 1.2.
        r.draw(*tunnel_, place({0, 0, -kLength / 2 + 2}, {90, turn, 0}), walls);
        Material eye;
        eye.texture = r.glow();
        eye.tint = {0.9f, 0.6f, 1, 1};
        eye.lit = false;
        eye.fog = false;
        eye.blend = Blend::Additive;
        // The glow sits near the far end at z = -58, spinning with the walls.
        r.draw(r.panel(), place({0, 0, -kLength + 6}, {0, 0, turn}, {14, 14, 1}), eye);
        for (int picture = 0; picture < pictures_; ++picture)
            drawPicture(r, time, picture, turn);
    }

private:
    void drawPicture(Renderer& r, const SceneTime& time, int picture, float turn)
    {
        const double phase = time.travel / kPassTime + double(picture) / pictures_;
        const int round = int(std::floor(phase));
        const float along = float(phase - round);
        // z runs from -56 at along 0 to 2 at along 1, passing the camera at z = 1.2 just before
        // the round ends and the picture jumps back.
        const float z = -kLength + 8 + along * (kLength - 6);
        // Pictures are spaced 137.5 degrees apart around the axis, and they drift round more
        // slowly than the walls.
        const float angle = picture * 137.5f + turn * 0.6f;
        QMatrix4x4 model;
        // QMatrix4x4 multiplies on the right, so a vertex is scaled, flipped and laid flat first,
        // then moved to the wall and along z, and last carried round the axis by angle.
        model.rotate(angle, 0, 0, 1);
        // y = -kRadius + 0.25 keeps the panel just inside the tube wall.
        model.translate(0, -kRadius + 0.25f, z);
        model.rotate(-90, 1, 0, 0); // lying on the wall, facing the tunnel's axis
        model.rotate(180, 0, 0, 1);
        model.scale(2.3f, 1.72f, 1);
        Material material = r.pictureMaterial(round * pictures_ + picture);
        material.lit = false;
        r.draw(*panel_, model, material);
    }

    Mesh* tunnel_ = nullptr;
    Mesh* panel_ = nullptr;
    QOpenGLTexture* spiral_ = nullptr;
    int pictures_ = 12;
};

} // namespace

std::unique_ptr<Scene> makeHypnosis() { return std::make_unique<Hypnosis>(); }
