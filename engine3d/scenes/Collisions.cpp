// Picture-dressed cubes and balls bounce off each other and the walls of a box.
#include <cmath>

#include "render/MeshBuilder.h"
#include "scenes/SceneCatalogue.h"

using namespace scene_util;

namespace {

// The walls sit at ± these values on each axis, centred on the origin.
constexpr QVector3D kHalfBox(6.5f, 3.8f, 4.0f);
// A fixed step keeps the motion the same at any frame rate and makes replays exact.
constexpr double kStep = 1.0 / 120; // seconds of travel a physics step covers
// Seconds a spark burst lasts after an impact.
constexpr float kFlashTime = 0.35f;

struct Body {
    QVector3D position;
    QVector3D velocity;
    QVector3D spin;   // degrees a second about x, y, z
    float radius = 1;
    bool ball = false;
};

struct Impact {
    QVector3D at;
    double time;
};

class Collisions : public Scene {
public:
    void setUp(Renderer& r) override
    {
        // The room is built at twice the half extents, so its walls match the limits in step.
        room_ = r.mesh(shapes::room(2 * kHalfBox.x(), 2 * kHalfBox.y(), 2 * kHalfBox.z(), qBound(1, r.profile().backSegments, 16), 2, false));
        count_ = qBound(2, r.profile().spheres, 12);
        restart();
    }

    Camera camera(const SceneTime&) const override { return {{0, 1.2f, 13.5f}, {0, 0, 0}}; }

    Lighting lighting(const SceneTime&) const override
    {
        return {{0.4f, 0.4f, 0.42f}, {{{-4, 3.5f, 6}, {0.9f, 0.85f, 0.8f}}, {{5, -2, 3}, {0.3f, 0.35f, 0.5f}}}};
    }

    void draw(Renderer& r, const SceneTime& time) override
    {
        advanceTo(time.travel);
        Material walls;
        walls.texture = r.wall();
        walls.tint = {0.8f, 0.8f, 0.85f, 1};
        r.draw(*room_, QMatrix4x4(), walls);
        for (int i = 0; i < count_; ++i) {
            const Body& body = bodies_[i];
            // The turn grows with simulated time, so it restarts with the simulation.
            const QVector3D turn = body.spin * float(simulated_);
            // The pictures move on every 12 seconds of simulated time.
            Material dress = r.pictureMaterial(i + int(simulated_ / 12) * count_);
            dress.specular = 0.5f;
            if (body.ball)
                r.draw(r.sphere(), place(body.position, turn, QVector3D(1, 1, 1) * body.radius), dress);
            else
                r.draw(r.cube(), place(body.position, turn, QVector3D(1, 1, 1) * body.radius * 1.5f), dress);
        }
        QList<Point> sparks;
        for (const Impact& impact : impacts_) {
            // age runs from 0 to 1 over kFlashTime. Sparks fly out 2.5 × age along their direction
            // as alpha falls to 0. Every impact uses the same 16 directions.
            const float age = float(simulated_ - impact.time) / kFlashTime;
            for (int i = 0; i < 16; ++i) {
                const QVector3D direction(hash(i * 3) - 0.5f, hash(i * 3 + 1) - 0.5f, hash(i * 3 + 2) - 0.5f);
                sparks << Point{impact.at + direction * age * 2.5f, {1, 0.9f, 0.6f, 1 - age}, 0.16f};
            }
        }
        r.drawPoints(sparks, true);
    }

private:
    void restart()
    {
        bodies_.clear();
        impacts_.clear();
        simulated_ = 0;
        for (int i = 0; i < count_; ++i) {
            Body body;
            // Odd-numbered bodies are balls and even-numbered ones are cubes.
            body.ball = i % 2 == 1;
            body.radius = 0.75f + 0.3f * hash(i * 7);
            // Bodies start on a grid four columns wide: x = −4.5, −1.5, 1.5, 4.5, with rows 2.2
            // apart from y = −2.
            const int column = i % 4, row = i / 4;
            body.position = QVector3D(-4.5f + column * 3.0f, -2 + row * 2.2f, (hash(i * 5) - 0.5f) * 3);
            // Every body starts at speed 3.2, in a direction drawn from hash.
            body.velocity = QVector3D(hash(i * 11) - 0.5f, hash(i * 13) - 0.5f, hash(i * 17) - 0.5f).normalized() * 3.2f;
            body.spin = QVector3D(hash(i * 19) - 0.5f, hash(i * 23) - 0.5f, hash(i * 29) - 0.5f) * 120;
            bodies_ << body;
        }
    }

    // Steps the bodies to `travel`; the clock may also jump back (a frozen moment), so that
    // any moment's state is the same however it was reached.
    void advanceTo(double travel)
    {
        // Going back replays from zero, so the cost grows with travel. A jump back to 60 s runs
        // 7200 steps.
        if (travel < simulated_)
            restart();
        // Only whole steps are taken. A remaining part of a step waits for a later frame.
        while (simulated_ + kStep <= travel) {
            step();
            simulated_ += kStep;
        }
        // Impacts older than the flash time are dropped.
        impacts_.erase(std::remove_if(impacts_.begin(), impacts_.end(),
                                      [&](const Impact& impact) { return simulated_ - impact.time > kFlashTime; }),
                       impacts_.end());
    }

    void step()
    {
        for (Body& body : bodies_) {
            body.position += body.velocity * float(kStep);
            for (int axis = 0; axis < 3; ++axis) {
                const float limit = kHalfBox[axis] - body.radius;
                // A body bounces only while moving outward. Without the velocity test, a body
                // still past the limit could flip back and forth.
                if (std::abs(body.position[axis]) > limit && body.position[axis] * body.velocity[axis] > 0) {
                    body.velocity[axis] = -body.velocity[axis];
                    body.position[axis] = std::copysign(limit, body.position[axis]);
                }
            }
        }
        // Each pair is tested once, in order, so later pairs see the positions earlier pairs
        // pushed.
        for (int a = 0; a < bodies_.size(); ++a)
            for (int b = a + 1; b < bodies_.size(); ++b)
                collide(bodies_[a], bodies_[b]);
    }

    void collide(Body& a, Body& b)
    {
        QVector3D between = b.position - a.position;
        const float distance = between.length();
        const float reach = a.radius + b.radius;
        // Bodies at almost the same point are skipped, since they give no usable normal.
        if (distance >= reach || distance < 1e-4f)
            return;
        const QVector3D normal = between / distance;
        const float closing = QVector3D::dotProduct(a.velocity - b.velocity, normal);
        // Each body moves half the overlap along the normal.
        const QVector3D push = normal * ((reach - distance) / 2);
        a.position -= push;
        b.position += push;
        // Bodies already parting are separated but keep their velocities.
        if (closing <= 0)
            return;
        // Example: a at (3,0,0), b at (−1,0,0) and normal (1,0,0) give closing 4, so a ends at
        // (−1,0,0) and b at (3,0,0).
        a.velocity -= normal * closing; // equal masses, elastic: the normal parts change hands
        b.velocity += normal * closing;
        // The impact is placed on a's surface, facing b.
        impacts_ << Impact{a.position + normal * a.radius, simulated_};
    }

    Mesh* room_ = nullptr;
    int count_ = 6;
    QList<Body> bodies_;
    QList<Impact> impacts_;
    double simulated_ = 0;
};

} // namespace

std::unique_ptr<Scene> makeCollisions() { return std::make_unique<Collisions>(); }
