#pragma once

#include <QString>
#include <QSurfaceFormat>

// The surface format the engine draws with: OpenGL 3.3 core, or OpenGL ES 3.0 where the
// system offers OpenGL ES only.
QSurfaceFormat engineSurfaceFormat();

// Empty when a context of that format can be made current; otherwise why not.
QString openGlProblem();
