// A torch-lit stone cave whose walls carry the pictures as carved panels.
#include <cmath>

#include "render/DrawnTextures.h"
#include "render/MeshBuilder.h"
#include "scenes/SceneCatalogue.h"

using namespace scene_util;

namespace {

// Half-sizes and depth of the cave. The wall slots and torch positions below are placed relative
// to these.
constexpr float kHalfWidth = 5.5f, kHalfHeight = 3.6f, kLength = 34;
constexpr double kPictureTime = 10.0;

// Position and yaw of one picture panel on the cave walls.
struct Slot {
    QVector3D at;
    float yaw;
};

// Slot 0 is the large panel on the end wall at yaw 0. The rest are left/right pairs at z = -3, -10
// and -17, set 0.15 in from the side walls and turned by ±90 to face inward.
const Slot kSlots[] = {
    {{0, 0.2f, -kLength + 6.15f}, 0},
    {{-kHalfWidth + 0.15f, 0.1f, -3}, 90}, {{kHalfWidth - 0.15f, 0.1f, -3}, -90},
    {{-kHalfWidth + 0.15f, 0.1f, -10}, 90}, {{kHalfWidth - 0.15f, 0.1f, -10}, -90},
    {{-kHalfWidth + 0.15f, 0.1f, -17}, 90}, {{kHalfWidth - 0.15f, 0.1f, -17}, -90},
};

class MayaGrotto : public Scene {
public:
    void setUp(Renderer& r) override
    {
        stone_ = r.entity() ? r.entity() : r.texture(drawn::carvedStone());
        // The room mesh is as wide and high as the half-sizes times two and kLength deep.
        cave_ = r.mesh(shapes::room(2 * kHalfWidth, 2 * kHalfHeight, kLength, qBound(2, r.profile().backSegments, 24), 5));
        torches_ = qBound(2, r.profile().spheres, 8);
        // pictures_ is clamped to the slot count, so drawPanel never indexes past kSlots.
        pictures_ = qBound(1, r.profile().maxBlocks, int(std::size(kSlots)));
    }

    Camera camera(const SceneTime& time) const override
    {
        // The camera walks slowly back and forth by 1.5 units around z = 3.5, always looking down
        // the cave.
        const float walk = float(std::sin(time.motion * 0.12) * 1.5);
        return {{0, 0.1f, 3.5f + walk}, {0, 0, -14}};
    }

    float viewpointReach() const override { return 0.35f; }

    Lighting lighting(const SceneTime& time) const override
    {
        Lighting light{{0.12f, 0.1f, 0.08f}, {}};
        // At most four torches light the scene, even when draw() shows up to eight.
        for (int torch = 0; torch < std::min(torches_, 4); ++torch)
            light.lights << PointLight{torchAt(torch), QVector3D(1.5f, 0.9f, 0.4f) * flicker(torch, time.seconds)};
        return light;
    }

    void draw(Renderer& r, const SceneTime& time) override
    {
        Material walls;
        walls.texture = stone_;
        walls.specular = 0.05f;
        r.draw(*cave_, place({0, 0, -kLength / 2 + 6}), walls);
        for (int slot = 0; slot < pictures_; ++slot)
            drawPanel(r, time, slot);
        QList<Point> flames;
        for (int torch = 0; torch < torches_; ++torch)
            drawTorch(r, time, torch, flames);
        r.drawPoints(flames, true);
    }

private:
    static QVector3D torchAt(int torch)
    {
        const float side = torch % 2 ? 1.0f : -1.0f;
        // Even torches go on the left wall and odd ones on the right; each pair steps 7 units
        // deeper. Torch 0 sits at (-5, 1.6, 0.5), and torch 2 at (-5, 1.6, -6.5).
        return {side * (kHalfWidth - 0.5f), 1.6f, 0.5f - (torch / 2) * 7.0f};
    }

    static float flicker(int torch, double seconds)
    {
        // The result stays in 0.6..1.0. The torch index shifts the phase, so torches and panels
        // flicker out of step.
        return 0.8f + 0.2f * float(std::sin(seconds * 9 + torch) * std::sin(seconds * 5.3 + torch * 2));
    }

    void drawPanel(Renderer& r, const SceneTime& time, int slot) const
    {
        const Slot& place0 = kSlots[slot];
        const bool big = slot == 0;
        // Slot 0 on the end wall gets the larger panel.
        const float width = big ? 5.2f : 3.6f, height = big ? 3.9f : 2.7f;
        Material frame;
        frame.texture = stone_;
        frame.tint = {1.1f, 1.0f, 0.85f, 1};
        // The frame is a stone block 0.7 larger than the picture in both directions.
        r.draw(r.cube(), place(place0.at, {0, place0.yaw, 0}, {width + 0.7f, height + 0.7f, 0.3f}), frame);
        // slot * 0.23 offsets each slot's changeover, so the panels do not all switch at once.
        const int round = int(std::floor(time.travel / kPictureTime + slot * 0.23));
        Material carved = r.pictureMaterial(round * pictures_ + slot);
        // Painted stone: the pictures keep their colours, with a warm cast that flickers with the torches.
        const float light = 0.75f + 0.2f * flicker(slot, time.seconds);
        carved.tint *= QVector4D(light, light * 0.93f, light * 0.82f, 1);
        carved.lit = false;
        // The picture is placed in the slot's frame and offset 0.16 along its local z from the
        // frame block's centre.
        r.draw(r.panel(), place(place0.at, {0, place0.yaw, 0}) * place({0, 0, 0.16f}, {}, {width, height, 1}), carved);
    }

    void drawTorch(Renderer& r, const SceneTime& time, int torch, QList<Point>& flames) const
    {
        const QVector3D at = torchAt(torch);
        Material wood;
        wood.tint = {0.35f, 0.2f, 0.1f, 1};
        // The handle tilts 15 degrees, with the sign chosen by which wall the torch is on.
        r.draw(r.cube(), place(at - QVector3D(0, 0.5f, 0), {0, 0, at.x() > 0 ? 15.0f : -15.0f}, {0.14f, 0.9f, 0.14f}), wood);
        Material glow;
        glow.texture = r.glow();
        glow.tint = QVector4D(1, 0.6f, 0.2f, 0.8f) * flicker(torch, time.seconds);
        glow.lit = false;
        glow.blend = Blend::Additive;
        r.draw(r.panel(), facing(r, at + QVector3D(0, 0.1f, 0), 1.8f, 2.2f), glow);
        // Each torch appends 24 flame points to the shared list, which draw() renders in one call
        // after all torches.
        for (int i = 0; i < 24; ++i) {
            // Each flame point cycles through 0..1, rising 0.9 while its alpha fades and its size
            // shrinks to 40 percent.
            const float age = float(std::fmod(time.motion * 1.8 + hash(i + torch * 50), 1.0));
            const QVector3D drift((hash(i * 3 + torch) - 0.5f) * 0.3f, age * 0.9f, (hash(i * 5 + torch) - 0.5f) * 0.3f);
            flames << Point{at + drift, {1, 0.5f + 0.5f * (1 - age), 0.1f, 1 - age}, 0.22f * (1 - age * 0.6f)};
        }
    }

    QOpenGLTexture* stone_ = nullptr;
    Mesh* cave_ = nullptr;
    int torches_ = 4;
    int pictures_ = 6;
};

} // namespace

std::unique_ptr<Scene> makeMayaGrotto() { return std::make_unique<MayaGrotto>(); }
