// An evening party: lanterns and confetti around a carousel of pictures.
#include <cmath>

#include "render/DrawnTextures.h"
#include "render/MeshBuilder.h"
#include "scenes/SceneCatalogue.h"

using namespace scene_util;

namespace {

// Radius of the circle the seats ride on; the platform mesh itself has radius 5.0.
constexpr float kRadius = 3.9f;
constexpr double kTurnTime = 20.0; // seconds of travel for one turn of the carousel

// Five colours, shared by lanterns and confetti through i % 5.
const QVector4D kLanternColours[] = {{1, 0.3f, 0.2f, 1}, {1, 0.8f, 0.2f, 1}, {0.3f, 0.8f, 1, 1},
                                     {0.5f, 1, 0.4f, 1}, {1, 0.4f, 0.9f, 1}};

class EveningParty : public Scene {
public:
    void setUp(Renderer& r) override
    {
        // The renderer's entity texture is used when it has one, otherwise drawn stripes; the
        // skirt and roof both use it.
        canopy_ = r.entity() ? r.entity() : r.texture(drawn::canopyStripes());
        const int segments = qBound(8, r.profile().segments, 48);
        roof_ = r.mesh(shapes::cone(5.2f, 1.9f, segments));
        platform_ = r.mesh(shapes::ring(0, 5.0f, segments));
        skirt_ = r.mesh(shapes::tube(5.0f, 0.5f, segments, 1, false));
        ground_ = r.mesh(shapes::panel(80, 50));
        // The seat count comes from the profile's maxBlocks, clamped to 3..12; the lantern count
        // from spheres, clamped to 4..30.
        seats_ = qBound(3, r.profile().maxBlocks, 12);
        lanterns_ = qBound(4, r.profile().spheres, 30);
    }

    QColor background() const override { return QColor(18, 10, 48); } // plain: a painted sky costs a whole-screen pass

    Camera camera(const SceneTime&) const override { return {{0, 1.6f, 14}, {0, 0.3f, 0}}; }

    Lighting lighting(const SceneTime&) const override
    {
        return {{0.35f, 0.3f, 0.4f},
                {{{0, 2.2f, 0}, {1.2f, 0.95f, 0.6f}}, {{-7, 3, 5}, {0.6f, 0.3f, 0.2f}}, {{7, 3, 5}, {0.2f, 0.4f, 0.7f}}}};
    }

    void draw(Renderer& r, const SceneTime& time) override
    {
        Material lawn;
        lawn.tint = {0.1f, 0.22f, 0.12f, 1};
        r.draw(*ground_, place({0, -3.1f, -10}, {-90, 0, 0}), lawn);
        // One full turn of 360 degrees takes kTurnTime seconds of travel; travel 5 gives 90
        // degrees. Platform, skirt, roof, pole and seats all share this angle.
        const float turn = float(time.travel / kTurnTime * 360);
        drawCarousel(r, time, turn);
        drawLanterns(r, time);
        drawConfetti(r, time);
    }

private:
    void drawCarousel(Renderer& r, const SceneTime& time, float turn)
    {
        Material gold;
        gold.tint = {0.95f, 0.75f, 0.25f, 1};
        gold.specular = 0.8f;
        Material stripes;
        stripes.texture = canopy_;
        r.draw(*platform_, place({0, -2.6f, 0}, {0, turn, 0}), gold);
        r.draw(*skirt_, place({0, -2.85f, 0}, {0, turn, 0}), stripes);
        r.draw(*roof_, place({0, 2.5f, 0}, {0, turn, 0}), stripes);
        r.draw(r.cube(), place({0, 0, 0}, {0, turn, 0}, {0.35f, 5.2f, 0.35f}), gold);
        QList<QVector3D> poles;
        // round counts completed turns, so every seat's picture changes once per turn.
        const int round = int(time.travel / kTurnTime);
        for (int seat = 0; seat < seats_; ++seat) {
            // Seats are spread evenly around the circle: with 8 seats they are 45 degrees apart,
            // all offset by the current turn.
            const float angle = qDegreesToRadians(turn + seat * 360.0f / seats_);
            // Each seat bobs up and down by 0.45 around y = -0.4, out of step with its neighbours
            // by a phase of 1.9 per seat.
            const QVector3D at(std::sin(angle) * kRadius, -0.4f + 0.45f * float(std::sin(time.motion * 2.2 + seat * 1.9)),
                               std::cos(angle) * kRadius);
            // Endpoints are added in pairs, one pair per pole, running from the platform height
            // (-2.6) up to the roof height (2.5) at the seat's x and z.
            poles << QVector3D(at.x(), -2.6f, at.z()) << QVector3D(at.x(), 2.5f, at.z());
            // The panel is yawed by the seat's own angle, so it turns with its position around the
            // axis.
            r.draw(r.panel(), place(at, {0, qRadiansToDegrees(angle), 0}, {2.5f, 1.9f, 1}),
                   r.pictureMaterial(round * seats_ + seat));
        }
        r.drawLines(poles, {1, 0.85f, 0.4f, 1}, false);
    }

    void drawLanterns(Renderer& r, const SceneTime& time) const
    {
        QList<QVector3D> string;
        QVector3D previous;
        // The loop runs lanterns_ + 1 times. The last pass only closes the string with its final
        // segment and then breaks before drawing, which gives lanterns_ lanterns on lanterns_
        // segments.
        for (int i = 0; i <= lanterns_; ++i) {
            // Lanterns span an arc from -2.6 to 2.6 radians, spread over a 9-by-5 ellipse centred
            // at z = -1.
            const float angle = -2.6f + 5.2f * i / lanterns_;
            // The sag repeats every three lanterns: 0 for i % 3 == 0, and about 0.52 for the other
            // two.
            const float sag = 0.6f * std::sin(float(i % 3) / 3 * 3.1416f);
            const QVector3D at(std::sin(angle) * 9, 3.8f - sag + 0.1f * float(std::sin(time.motion * 1.5 + i)), -std::cos(angle) * 5 - 1);
            // Each segment joins the previous lantern point to this one, so the string list also
            // holds its points in pairs.
            if (i > 0)
                string << previous << at;
            previous = at;
            if (i == lanterns_)
                break;
            Material paper;
            paper.tint = kLanternColours[i % 5];
            paper.lit = false;
            // Sphere and glow both hang 0.35 below the string point.
            r.draw(r.sphere(), place(at - QVector3D(0, 0.35f, 0), {}, {0.32f, 0.4f, 0.32f}), paper);
            Material glow;
            glow.texture = r.glow();
            glow.tint = kLanternColours[i % 5] * 0.7f;
            glow.lit = false;
            glow.blend = Blend::Additive;
            r.draw(r.panel(), facing(r, at - QVector3D(0, 0.35f, 0), 1.6f, 1.6f), glow);
        }
        r.drawLines(string, {0.3f, 0.3f, 0.3f, 1}, false);
    }

    static void drawConfetti(Renderer& r, const SceneTime& time)
    {
        QList<Point> confetti;
        // Confetti are stateless: each of the 220 pieces is recomputed from its index and the time
        // on every frame.
        for (int i = 0; i < 220; ++i) {
            const float fall = 4 + hash(i) * 3;
            // Each piece has its own fall period. The hashed offset staggers the pieces, and age
            // is the fraction of the current fall.
            const float age = float(std::fmod(time.motion + hash(i + 7) * fall, fall)) / fall;
            const float x = (hash(i + 11) - 0.5f) * 22 + std::sin(age * 12 + i) * 0.5f;
            const float z = (hash(i + 13) - 0.5f) * 10;
            QVector4D colour = kLanternColours[i % 5];
            colour.setW(1);
            // Over one fall, y runs from 7 down to 7 - 10.5 = -3.5, then wraps back to the top.
            confetti << Point{{x, 7 - age * 10.5f, z}, colour, 0.09f};
        }
        r.drawPoints(confetti, false, false);
    }
    QOpenGLTexture* canopy_ = nullptr;
    Mesh* roof_ = nullptr;
    Mesh* platform_ = nullptr;
    Mesh* skirt_ = nullptr;
    Mesh* ground_ = nullptr;
    int seats_ = 8;
    int lanterns_ = 14;
};

} // namespace

std::unique_ptr<Scene> makeEveningParty() { return std::make_unique<EveningParty>(); }
