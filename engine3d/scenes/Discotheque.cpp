// A mirror ball throws coloured spots over pictures hung on the walls of a dance hall.
#include <cmath>

#include "render/MeshBuilder.h"
#include "scenes/SceneCatalogue.h"

using namespace scene_util;

namespace {

// The room is centred on the origin; hitWall treats these as the wall planes.
constexpr float kHalfWidth = 9, kHalfHeight = 4.5f, kHalfDepth = 9;
// The mirror ball hangs here, and every spot ray starts here.
constexpr QVector3D kBall(0, 3.1f, -1);
constexpr int kSpots = 14;
constexpr double kPictureTime = 8.0;

// Six colours, indexed modulo 6 by the lights, tiles and spots.
const QVector4D kSpotColours[] = {{1, 0.2f, 0.3f, 1}, {0.2f, 0.5f, 1, 1}, {0.3f, 1, 0.4f, 1},
                                  {1, 0.9f, 0.2f, 1}, {0.9f, 0.3f, 1, 1}, {0.2f, 1, 1, 1}};

struct WallSlot {
    QVector3D at;
    float yaw; // degrees: the picture faces into the room
};

// Seven slots, 0.06 in from the back and side walls. A yaw of 90 turns a picture on the left wall
// and −90 one on the right to face inward.
const WallSlot kSlots[] = {
    {{-4.4f, 0.3f, -kHalfDepth + 0.06f}, 0}, {{0, 0.3f, -kHalfDepth + 0.06f}, 0}, {{4.4f, 0.3f, -kHalfDepth + 0.06f}, 0},
    {{-kHalfWidth + 0.06f, 0.3f, -3.5f}, 90}, {{kHalfWidth - 0.06f, 0.3f, -3.5f}, -90},
    {{-kHalfWidth + 0.06f, 0.3f, 1.8f}, 90}, {{kHalfWidth - 0.06f, 0.3f, 1.8f}, -90},
};

class Discotheque : public Scene {
public:
    void setUp(Renderer& r) override
    {
        room_ = r.mesh(shapes::room(2 * kHalfWidth, 2 * kHalfHeight, 2 * kHalfDepth, qBound(1, r.profile().backSegments, 16), 3));
        // Pictures are limited to the number of slots.
        pictures_ = qBound(1, r.profile().maxBlocks, int(std::size(kSlots)));
    }

    Camera camera(const SceneTime&) const override { return {{0, 0.2f, 7.8f}, {0, 0.4f, -3}}; }
    float viewpointReach() const override { return 0.5f; }

    Lighting lighting(const SceneTime& time) const override
    {
        Lighting light{{0.22f, 0.2f, 0.28f}, {}};
        for (int i = 0; i < 3; ++i) {
            const float angle = float(time.motion * 0.9) + i * 2.1f;
            // The three lights take colours 0, 2 and 4 and circle at radius 5 around z = −2,
            // spaced 2.1 radians apart.
            light.lights << PointLight{{std::cos(angle) * 5, 2.5f, std::sin(angle) * 5 - 2}, kSpotColours[i * 2].toVector3D() * 0.8f};
        }
        return light;
    }

    void draw(Renderer& r, const SceneTime& time) override
    {
        Material walls;
        walls.texture = r.wall();
        walls.tint = {0.55f, 0.45f, 0.65f, 1};
        walls.specular = 0.05f;
        r.draw(*room_, QMatrix4x4(), walls);
        drawDanceFloor(r, time);
        for (int slot = 0; slot < pictures_; ++slot) {
            const WallSlot& wall = kSlots[slot];
            Material frame;
            frame.tint = {0.85f, 0.7f, 0.2f, 1};
            frame.specular = 0.9f;
            r.draw(r.cube(), place(wall.at, {0, wall.yaw, 0}, {3.7f, 2.85f, 0.08f}), frame);
            // Adding slot × 0.29 staggers the changes, so the walls do not all switch at once.
            // Slot 3 changes about 7 seconds before slot 0.
            const int round = int(std::floor(time.travel / kPictureTime + slot * 0.29));
            r.draw(r.panel(), place(wall.at, {0, wall.yaw, 0}) * place({0, 0, 0.06f}, {}, {3.4f, 2.55f, 1}),
                   r.pictureMaterial(round * pictures_ + slot));
        }
        drawBall(r, time);
        drawSpots(r, time);
    }

private:
    void drawDanceFloor(Renderer& r, const SceneTime& time) const
    {
        // The beat goes up twice a second.
        const int beat = int(time.motion * 2);
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 6; ++column) {
                Material tile;
                // The colour index moves on with each beat, and the row and column factors scatter
                // neighbouring tiles.
                const QVector4D colour = kSpotColours[(row * 3 + column * 5 + beat) % 6];
                tile.tint = colour * (0.35f + 0.35f * hash(row * 6 + column + beat * 36));
                // Scaling the whole vector also scaled alpha, so it is reset to 1.
                tile.tint.setW(1);
                tile.lit = false;
                // Tiles are 2.1 wide on a 2.2 pitch, leaving 0.1 gaps. The 6 × 6 grid is centred
                // on x = 0 and z = −2.
                r.draw(r.panel(), place({(column - 2.5f) * 2.2f, -kHalfHeight + 0.02f, (row - 2.5f) * 2.2f - 2}, {-90, 0, 0}, {2.1f, 2.1f, 1}), tile);
            }
        }
    }

    void drawBall(Renderer& r, const SceneTime& time) const
    {
        // The line from the ball up to the ceiling is drawn unblended.
        r.drawLines({kBall, {kBall.x(), kHalfHeight, kBall.z()}}, {0.6f, 0.6f, 0.6f, 1}, false);
        Material mirror;
        mirror.texture = r.entity();
        mirror.specular = 1.2f;
        mirror.sphereMap = r.profile().textureFlag == TextureFlag::SphericalReflection;
        r.draw(r.sphere(), place(kBall, {0, float(time.motion * 40), 0}, {0.9f, 0.9f, 0.9f}), mirror);
    }

    // Where a ray from the ball meets the walls, and which way that wall faces.
    static void hitWall(const QVector3D& direction, QVector3D& hit, QVector3D& normal)
    {
        float best = 1e9f;
        const float limits[3] = {kHalfWidth, kHalfHeight, kHalfDepth};
        for (int axis = 0; axis < 3; ++axis) {
            // Axes the ray barely moves along are skipped, so none divides by nearly zero.
            if (std::abs(direction[axis]) < 1e-4f)
                continue;
            const float wall = direction[axis] > 0 ? limits[axis] : -limits[axis];
            const float distance = (wall - kBall[axis]) / direction[axis];
            // The nearest wall ahead of the ball wins, and its normal points into the room. The
            // direction is unit length, so one component is at least 0.57 and a wall is always
            // found. For direction (1,0,0), distance 9 gives hit (8.95, 3.1, −1) and normal
            // (−1,0,0).
            if (distance > 0 && distance < best) {
                best = distance;
                normal = QVector3D();
                normal[axis] = direction[axis] > 0 ? -1 : 1;
            }
        }
        // The hit is pulled 0.05 back along the ray, so the glow sits just off the wall.
        hit = kBall + direction * (best - 0.05f);
    }

    void drawSpots(Renderer& r, const SceneTime& time) const
    {
        QList<QVector3D> beams;
        for (int spot = 0; spot < kSpots; ++spot) {
            // The spots are spread evenly round the ball and turn 0.7 radians a second. Pitch
            // swings between −0.5 and 0.2 radians.
            const float yaw = float(time.motion * 0.7) + spot * 6.2832f / kSpots;
            const float pitch = -0.15f + 0.35f * std::sin(spot * 1.7f + float(time.motion) * 0.3f);
            const QVector3D direction(std::cos(yaw) * std::cos(pitch), std::sin(pitch), std::sin(yaw) * std::cos(pitch));
            QVector3D hit, normal;
            hitWall(direction, hit, normal);
            QMatrix4x4 model;
            model.translate(hit);
            // Floor and ceiling spots tilt about x. Wall spots turn about y by atan2(nx, nz),
            // which gives −90° for normal (−1,0,0).
            if (std::abs(normal.y()) > 0.5f)
                model.rotate(normal.y() > 0 ? -90 : 90, 1, 0, 0);
            else
                model.rotate(qRadiansToDegrees(std::atan2(normal.x(), normal.z())), 0, 1, 0);
            model.scale(1.6f, 1.6f, 1);
            Material light;
            light.texture = r.glow();
            light.tint = kSpotColours[spot % 6];
            light.lit = false;
            light.blend = Blend::Additive;
            r.draw(r.panel(), model, light);
            beams << kBall << hit;
        }
        // Faint additive lines run from the ball to each spot.
        r.drawLines(beams, {0.5f, 0.5f, 0.6f, 0.35f});
    }

    Mesh* room_ = nullptr;
    int pictures_ = 6;
};

} // namespace

// Factory for the dance-hall scene.
std::unique_ptr<Scene> makeDiscotheque() { return std::make_unique<Discotheque>(); }
