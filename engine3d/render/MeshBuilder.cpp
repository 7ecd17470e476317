/*
 * Builds the scene shapes as plain triangle lists: each generator maps grid indices to position,
 * normal and uv in a small lambda and stitches neighbouring grid points with addQuad, while the
 * cone emits one triangle per slice. Grids around an axis compute their last column at a full
 * turn, the same position as the first but with u = 1, so textures wrap without a seam. Mesh draws
 * the results as GL_TRIANGLES by default.
 */
#include "render/MeshBuilder.h"

#include <cmath>
#include <numbers>

namespace shapes {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Two triangles of the quad a b c d (counter-clockwise seen from the front).
void addQuad(QList<Vertex>& out, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d)
{
    // Splits a b c d along the a–c diagonal, so both triangles keep the quad's winding.
    out << a << b << c << a << c << d;
}

// A face cut into cells: origin corner, the two edge vectors, its normal.
void addFace(QList<Vertex>& out, QVector3D origin, QVector3D across, QVector3D up, QVector3D normal, int cells, float repeat)
{
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            // Texture v is flipped (1 - v) because uv's v is 0 at the picture's top while the
            // face's v rises along up; repeat tiles the texture that many times.
            const auto at = [&](int c, int r) {
                const float u = float(c) / cells, v = float(r) / cells;
                return Vertex{origin + across * u + up * v, normal, {u * repeat, (1 - v) * repeat}};
            };
            addQuad(out, at(column, row), at(column + 1, row), at(column + 1, row + 1), at(column, row + 1));
        }
    }
}

} // namespace

QList<Vertex> panel(float width, float height, int columns, int rows)
{
    QList<Vertex> out;
    const QVector3D normal(0, 0, 1);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const auto at = [&](int c, int r) {
                const float u = float(c) / columns, v = float(r) / rows;
                // Row 0 is the top edge, y = +height/2, so uv v needs no flip here.
                return Vertex{{(u - 0.5f) * width, (0.5f - v) * height, 0}, normal, {u, v}};
            };
            addQuad(out, at(column, row + 1), at(column + 1, row + 1), at(column + 1, row), at(column, row));
        }
    }
    return out;
}

QList<Vertex> cube(float size)
{
    QList<Vertex> out;
    const float h = size / 2;
    // Each face's across × up points along its normal, so every face winds counter-clockwise seen
    // from outside; e.g. the front gives (1,0,0) × (0,1,0) = (0,0,1).
    addFace(out, {-h, -h, h}, {size, 0, 0}, {0, size, 0}, {0, 0, 1}, 1, 1);
    addFace(out, {h, -h, -h}, {-size, 0, 0}, {0, size, 0}, {0, 0, -1}, 1, 1);
    addFace(out, {h, -h, h}, {0, 0, -size}, {0, size, 0}, {1, 0, 0}, 1, 1);
    addFace(out, {-h, -h, -h}, {0, 0, size}, {0, size, 0}, {-1, 0, 0}, 1, 1);
    addFace(out, {-h, h, h}, {size, 0, 0}, {0, 0, -size}, {0, 1, 0}, 1, 1);
    addFace(out, {-h, -h, -h}, {size, 0, 0}, {0, 0, size}, {0, -1, 0}, 1, 1);
    return out;
}

QList<Vertex> room(float width, float height, float depth, int cells, float repeat, bool front)
{
    QList<Vertex> out;
    const float x = width / 2, y = height / 2, z = depth / 2;
    // Here across × up points into the box for each wall, matching the inward normals.
    addFace(out, {-x, -y, -z}, {width, 0, 0}, {0, height, 0}, {0, 0, 1}, cells, repeat);   // back
    if (front)
        addFace(out, {x, -y, z}, {-width, 0, 0}, {0, height, 0}, {0, 0, -1}, cells, repeat);
    addFace(out, {-x, -y, z}, {0, 0, -depth}, {0, height, 0}, {1, 0, 0}, cells, repeat);   // left
    addFace(out, {x, -y, -z}, {0, 0, depth}, {0, height, 0}, {-1, 0, 0}, cells, repeat);  // right
    addFace(out, {-x, -y, z}, {width, 0, 0}, {0, 0, -depth}, {0, 1, 0}, cells, repeat);    // floor
    addFace(out, {-x, y, -z}, {width, 0, 0}, {0, 0, depth}, {0, -1, 0}, cells, repeat);    // ceiling
    return out;
}

QList<Vertex> sphere(float radius, int slices, int stacks)
{
    QList<Vertex> out;
    const auto at = [&](int slice, int stack) {
        const float u = float(slice) / slices, v = float(stack) / stacks;
        // theta goes once around y, phi from the top pole (0) to the bottom (π), so v = 0 is the
        // top row as the picture expects.
        const float theta = u * kTau, phi = v * std::numbers::pi_v<float>;
        const QVector3D normal(std::sin(phi) * std::cos(theta), std::cos(phi), -std::sin(phi) * std::sin(theta));
        return Vertex{normal * radius, normal, {u, v}};
    };
    for (int stack = 0; stack < stacks; ++stack)
        for (int slice = 0; slice < slices; ++slice)
            addQuad(out, at(slice, stack + 1), at(slice + 1, stack + 1), at(slice + 1, stack), at(slice, stack));
    return out;
}

QList<Vertex> tube(float radius, float length, int slices, int rings, bool inward, float repeatV)
{
    QList<Vertex> out;
    const auto at = [&](int slice, int ringIndex) {
        const float u = float(slice) / slices, v = float(ringIndex) / rings;
        const float angle = u * kTau;
        const QVector3D outward(std::cos(angle), 0, std::sin(angle));
        // Rings run from y = -length/2 at v = 0 to +length/2; repeatV scales only v, so the
        // texture wraps once around and repeats along.
        return Vertex{QVector3D(outward.x() * radius, (v - 0.5f) * length, outward.z() * radius),
                      inward ? -outward : outward, {u, v * repeatV}};
    };
    for (int r = 0; r < rings; ++r)
        for (int slice = 0; slice < slices; ++slice)
            addQuad(out, at(slice, r), at(slice + 1, r), at(slice + 1, r + 1), at(slice, r + 1));
    return out;
}

QList<Vertex> ring(float inner, float outer, int slices)
{
    QList<Vertex> out;
    const QVector3D up(0, 1, 0);
    const auto at = [&](int slice, float radius) {
        const float angle = float(slice) / slices * kTau;
        const float x = std::cos(angle) * radius, z = -std::sin(angle) * radius;
        // uv maps the outer circle's bounding square onto the picture, e.g. x = outer gives u = 1,
        // so a disc shows the picture's inscribed circle.
        return Vertex{{x, 0, z}, up, {0.5f + x / (2 * outer), 0.5f + z / (2 * outer)}};
    };
    for (int slice = 0; slice < slices; ++slice)
        addQuad(out, at(slice, inner), at(slice, outer), at(slice + 1, outer), at(slice + 1, inner));
    return out;
}

QList<Vertex> cone(float radius, float height, int slices)
{
    QList<Vertex> out;
    // Tilting the outward direction up by radius/height makes the normal perpendicular to the
    // side, whose lines rise height over a run of radius.
    const float slope = radius / height;
    for (int slice = 0; slice < slices; ++slice) {
        const auto base = [&](int s) {
            const float angle = float(s) / slices * kTau;
            const QVector3D around(std::cos(angle), 0, -std::sin(angle));
            const QVector3D normal = (around + QVector3D(0, slope, 0)).normalized();
            return Vertex{around * radius, normal, {float(s) / slices, 1}};
        };
        const Vertex a = base(slice), b = base(slice + 1);
        // The tip averages its two base normals, and its u sits midway between theirs, so each
        // slice shades smoothly.
        const Vertex tip{{0, height, 0}, (a.normal + b.normal).normalized(), {(float(slice) + 0.5f) / slices, 0}};
        out << a << b << tip;
    }
    return out;
}

QList<Vertex> repeated(QList<Vertex> vertices, float times)
{
    // vertices arrives by value, so the caller's list is left unchanged.
    for (Vertex& vertex : vertices)
        vertex.uv *= times;
    return vertices;
}

} // namespace shapes
