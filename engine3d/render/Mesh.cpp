/*
 * Holds one vertex array object and its buffer. create stores the function table and primitive,
 * describes the Vertex layout as attributes 0 (position), 1 (normal) and 2 (uv), then uploads
 * through update; draw binds the array for a single glDrawArrays. create must come before update
 * or draw, with the context current.
 */
#include "render/Mesh.h"

#include <QOpenGLExtraFunctions>

void Mesh::create(QOpenGLExtraFunctions* gl, const QList<Vertex>& vertices, GLenum primitive)
{
    gl_ = gl;
    primitive_ = primitive;
    gl_->glGenVertexArrays(1, &array_);
    gl_->glGenBuffers(1, &buffer_);
    gl_->glBindVertexArray(array_);
    gl_->glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = GLsizei(sizeof(Vertex));
    gl_->glEnableVertexAttribArray(0);
    gl_->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    gl_->glEnableVertexAttribArray(1);
    gl_->glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    gl_->glEnableVertexAttribArray(2);
    gl_->glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    gl_->glBindVertexArray(0);
    update(vertices);
}

void Mesh::update(const QList<Vertex>& vertices)
{
    gl_->glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Replaces the buffer's whole contents, so the vertex count may change on each call.
    gl_->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.constData(), GL_DYNAMIC_DRAW);
    count_ = GLsizei(vertices.size());
}

void Mesh::draw() const
{
    if (count_ == 0)
        return;
    gl_->glBindVertexArray(array_);
    gl_->glDrawArrays(primitive_, 0, count_);
    gl_->glBindVertexArray(0);
}
