// Pictures appear from a spinning top hat as flipping cards and vanish in sparkles.
#include <cmath>

#include "render/MeshBuilder.h"
#include "scenes/SceneCatalogue.h"

using namespace scene_util;

namespace {

constexpr double kCardLife = 7.0; // seconds of travel from the hat to the sparkles

class Prestidigitation : public Scene {
public:
    void setUp(Renderer& r) override
    {
        // The segment count comes from the profile, clamped to 8..48, and is shared by every round
        // mesh.
        const int segments = qBound(8, r.profile().segments, 48);
        crown_ = r.mesh(shapes::tube(0.8f, 1.5f, segments, 1, false));
        top_ = r.mesh(shapes::ring(0, 0.8f, segments));
        brim_ = r.mesh(shapes::ring(0.8f, 1.35f, segments));
        table_ = r.mesh(shapes::ring(0, 3.2f, segments));
        // Cards come from maxBlocks, clamped to 1..12.
        cards_ = qBound(1, r.profile().maxBlocks, 12);
    }

    QColor background() const override { return QColor(30, 10, 42); } // plain: a painted sky costs a whole-screen pass

    Camera camera(const SceneTime&) const override { return {{0, 1.2f, 9}, {0, 0.3f, 0}}; }

    Lighting lighting(const SceneTime&) const override
    {
        return {{0.25f, 0.22f, 0.3f}, {{{0, 7, 5}, {1.1f, 1.0f, 0.85f}}, {{-4, 2, 3}, {0.4f, 0.2f, 0.6f}}}};
    }

    void draw(Renderer& r, const SceneTime& time) override
    {
        drawTableAndHat(r, time);
        QList<Point> sparkles;
        // Card bursts and then the magic dust are appended to one sparkle list, which is drawn
        // once at the end.
        for (int card = 0; card < cards_; ++card)
            drawCard(r, time, card, sparkles);
        drawMagicDust(time, sparkles);
        r.drawPoints(sparkles, true);
    }

private:
    void drawTableAndHat(Renderer& r, const SceneTime& time)
    {
        Material velvet;
        velvet.tint = {0.5f, 0.05f, 0.1f, 1};
        r.draw(*table_, place({0, -2.3f, 0}), velvet);
        const float spin = float(time.motion * 70);
        const float wobble = float(std::sin(time.motion * 2.1) * 6);
        Material felt;
        // If there is an entity texture, a white tint shows it unchanged; otherwise a dark grey
        // felt is used.
        felt.texture = r.entity();
        felt.tint = r.entity() ? QVector4D(1, 1, 1, 1) : QVector4D(0.1f, 0.1f, 0.12f, 1);
        felt.specular = 0.25f;
        // All hat parts are placed relative to this one matrix, so they spin and wobble together.
        QMatrix4x4 hat = place({0, -2.3f, 0}, {wobble, spin, 0});
        r.draw(*crown_, hat * place({0, 0.75f, 0}), felt);
        r.draw(*top_, hat, felt);
        Material inside = felt;
        inside.tint = {0.05f, 0.02f, 0.03f, 1};
        // A darker copy of the top disc is drawn at 1.45 in the hat's frame, just below the brim
        // at 1.5.
        r.draw(*top_, hat * place({0, 1.45f, 0}), inside);
        r.draw(*brim_, hat * place({0, 1.5f, 0}), felt);
    }

    void drawCard(Renderer& r, const SceneTime& time, int card, QList<Point>& sparkles)
    {
        // Staggered by card index: with 6 cards, a new card leaves the hat every 7/6 seconds of
        // travel.
        const double phase = time.travel / kCardLife + double(card) / cards_;
        const int round = int(std::floor(phase));
        const float age = float(phase - round);
        const int pictureIndex = round * cards_ + card;
        // Cards fan out evenly around the hat, and each new round rotates the whole fan by another
        // 47 degrees.
        const float direction = float(card) / cards_ * 360.0f + float(round) * 47.0f;
        // out moves the card from the hat to its target between age 0.08 and 0.7.
        const float out = smooth(0.08f, 0.7f, age);
        const float radians = qDegreesToRadians(direction + age * 140);
        const QVector3D from(0, -1.2f, 0);
        const QVector3D to(std::cos(radians) * 3.6f, 0.9f + std::sin(radians * 2) * 0.9f, std::sin(radians) * 1.8f + 1.2f);
        // The sine arc adds a lift that is 0 at birth, peaks at 1.2 mid-life, and returns to 0 at
        // the end.
        const QVector3D at = from + (to - from) * out + QVector3D(0, std::sin(age * 3.14159f) * 1.2f, 0);
        // The card grows in over the first 0.12 of its life and shrinks away between 0.82 and 0.9.
        // Once grow falls to 0.01 it is not drawn, and only its sparkles remain.
        const float grow = smooth(0.0f, 0.12f, age) * (1 - smooth(0.82f, 0.9f, age));
        // The card makes one full flip between age 0.05 and 0.3, plus a wobble that dies away as
        // out reaches 1.
        const float flip = 360 * smooth(0.05f, 0.3f, age) + std::sin(age * 9) * 18 * (1 - out);
        if (grow > 0.01f) {
            QMatrix4x4 model = place(at, {flip, direction * 0.15f - 10, std::sin(age * 6) * 8},
                                     {2.0f * grow, 1.5f * grow, 1});
            r.draw(r.panel(), model, r.pictureMaterial(pictureIndex));
        }
        // The burst starts at age 0.8, and spread runs from 0 to 1 over the last fifth of life;
        // age 0.9 gives a spread of 0.5.
        if (age > 0.8f)
            addBurst(at, (age - 0.8f) / 0.2f, card + round * 31, sparkles);
    }

    static void addBurst(const QVector3D& at, float spread, int seed, QList<Point>& sparkles)
    {
        for (int i = 0; i < 40; ++i) {
            // Each axis of the direction is a hashed value minus 0.5, using distinct multipliers
            // so the axes differ.
            const QVector3D direction(hash(seed * 97 + i) - 0.5f, hash(seed * 89 + i + 7) - 0.5f, hash(seed * 83 + i + 3) - 0.5f);
            const float fade = 1 - spread;
            const float gold = hash(i + seed);
            // Sparkles move out to spread * 4.5 along their direction and fade as spread reaches
            // 1.
            sparkles << Point{at + direction * (spread * 4.5f), {1, 0.75f + 0.25f * gold, 0.3f + 0.7f * gold, fade}, 0.18f};
        }
    }

    static void drawMagicDust(const SceneTime& time, QList<Point>& sparkles)
    {
        for (int i = 0; i < 50; ++i) {
            // rise cycles through 0..3, taking the dust from y = -0.8 to 2.2. The radius widens
            // from 0.5 to 2 while alpha falls to 0.
            const float rise = float(std::fmod(time.motion * 0.4 + hash(i) * 3, 3.0));
            const float angle = float(time.motion * 1.5) + hash(i + 100) * 6.28f;
            const float radius = 0.5f + rise * 0.5f;
            sparkles << Point{{std::cos(angle) * radius, -0.8f + rise, std::sin(angle) * radius},
                              {0.8f, 0.7f, 1, 1 - rise / 3}, 0.1f};
        }
    }
    Mesh* crown_ = nullptr;
    Mesh* top_ = nullptr;
    Mesh* brim_ = nullptr;
    Mesh* table_ = nullptr;
    int cards_ = 6;
};

} // namespace

std::unique_ptr<Scene> makePrestidigitation() { return std::make_unique<Prestidigitation>(); }
