#pragma once

#include <QByteArray>

// The engine's shader sources for OpenGL 3.3 core or OpenGL ES 3.0.
namespace shaders {

// Lit, textured surfaces: lighting is worked out per vertex to keep software rendering quick.
QByteArray surfaceVertex(bool es);
// `masked` cuts away dark texels and draws glints (the glass panes); only shaders without a
// cut keep the early depth test.
QByteArray surfaceFragment(bool es, bool masked);
// Points drawn as round (or square) sprites that shrink with distance.
QByteArray pointVertex(bool es);
QByteArray pointFragment(bool es);

} // namespace shaders
