/*
 * Shared helpers for the scenes: a model matrix that places a mesh, one that turns a panel square
 * to the renderer's current view, a seeded pseudo-random value in 0..1 and a smoothstep easing.
 * None of them keeps state, but facing reads whatever view matrix the renderer holds when it is
 * called.
 */
#include "scenes/Scene.h"

#include <cmath>
#include <cstdint>

namespace scene_util {

QMatrix4x4 place(const QVector3D& at, const QVector3D& turn, const QVector3D& scale)
{
    // Each call post-multiplies, so a vertex is scaled first, then turned about z, y and x, then
    // translated.
    QMatrix4x4 model;
    model.translate(at);
    model.rotate(turn.x(), 1, 0, 0);
    model.rotate(turn.y(), 0, 1, 0);
    model.rotate(turn.z(), 0, 0, 1);
    model.scale(scale);
    return model;
}

QMatrix4x4 facing(const Renderer& renderer, const QVector3D& at, float width, float height, float roll)
{
    const QMatrix4x4& view = renderer.view();
    // The rows of the view's rotation are the camera's right, up and back axes in world space; as
    // columns they make the panel's own axes match them.
    const QVector3D right(view(0, 0), view(0, 1), view(0, 2));
    const QVector3D up(view(1, 0), view(1, 1), view(1, 2));
    const QVector3D back(view(2, 0), view(2, 1), view(2, 2));
    QMatrix4x4 model(right.x(), up.x(), back.x(), at.x(),
                     right.y(), up.y(), back.y(), at.y(),
                     right.z(), up.z(), back.z(), at.z(),
                     0, 0, 0, 1);
    model.rotate(roll, 0, 0, 1);
    model.scale(width, height, 1);
    return model;
}

float hash(int seed)
{
    // The value is decided by the seed alone; only the low 24 bits are kept and divided by
    // 0xffffff, so the result spans 0 to 1 inclusive.
    std::uint32_t h = std::uint32_t(seed) * 2654435761u + 0x9e3779b9u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h = (h ^ (h >> 13)) * 3266489917u;
    return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}

float smooth(float edge0, float edge1, float x)
{
    // Smoothstep: with edges 0 and 2 and x 1, t is 0.5 and the result is 0.25 × 2 = 0.5.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

} // namespace scene_util
