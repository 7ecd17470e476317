#pragma once

#include <QList>
#include <QVector2D>
#include <QVector3D>
#include <qopengl.h>

class QOpenGLExtraFunctions;

struct Vertex {
    QVector3D position;
    QVector3D normal;
    QVector2D uv; // v runs down the picture: 0 at its top row
};

// Vertices in a buffer of the current context, drawn with one call.
class Mesh {
public:
    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    void create(QOpenGLExtraFunctions* gl, const QList<Vertex>& vertices, GLenum primitive = GL_TRIANGLES);
    void update(const QList<Vertex>& vertices); // same primitive, any count
    void draw() const;

private:
    QOpenGLExtraFunctions* gl_ = nullptr;
    GLuint array_ = 0;
    GLuint buffer_ = 0;
    GLsizei count_ = 0;
    GLenum primitive_ = GL_TRIANGLES;
};
