#pragma once

#include <QList>

#include "render/Mesh.h"

// Triangle lists of the shapes the scenes are made of, centred on the origin.
namespace shapes {

// A w × h rectangle in the xy plane facing +z, cut into columns × rows cells.
QList<Vertex> panel(float width, float height, int columns = 1, int rows = 1);
// A cube with the whole texture on each face.
QList<Vertex> cube(float size);
// The inside of a box (normals inward), each face cut into `cells` × `cells`; uv repeats `repeat` times a face.
// Without `front` the side facing +z is left open for a camera outside.
QList<Vertex> room(float width, float height, float depth, int cells, float repeat, bool front = true);
QList<Vertex> sphere(float radius, int slices, int stacks);
// A tube along y; `inward` turns its normals to the inside. uv.u around, uv.v along, repeated `repeatV` times.
QList<Vertex> tube(float radius, float length, int slices, int rings, bool inward, float repeatV = 1);
// A flat ring in the xz plane facing +y (inner radius 0 gives a disc); uv across the ring's square.
QList<Vertex> ring(float inner, float outer, int slices);
// A cone along +y from a base of `radius` at y = 0 to its tip at `height`.
QList<Vertex> cone(float radius, float height, int slices);

// The same vertices with their texture coordinates multiplied, for a repeated texture.
QList<Vertex> repeated(QList<Vertex> vertices, float times);

} // namespace shapes
