/*
 * Draws the scenes through one OpenGL context. initialize compiles the plain and black-masked
 * surface programs and the point program, uploads the pictures, wall and entity images, and builds
 * the shared meshes; each frame then starts with beginFrame, which sends camera, lights and
 * profile fog to both surface programs, before draw, drawPoints, drawLines and drawBackdrop. Every
 * texture and mesh made through upload or mesh is owned here, so the raw pointers handed out stay
 * valid as long as the Renderer.
 */
#include "render/Renderer.h"

#include <QOpenGLContext>
#include <QOpenGLTexture>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

#include "render/MeshBuilder.h"
#include "render/Shaders.h"

namespace {

QImage plainSurface()
{
    QImage image(64, 64, QImage::Format_RGBA8888);
    image.fill(QColor(150, 150, 150));
    return image;
}

} // namespace

Renderer::Renderer(const SceneProfile& profile, const QList<QImage>& pictures, const QImage& wall, const QImage& entity)
    : profile_(profile), pictureImages_(pictures), wallImage_(wall), entityImage_(entity)
{
}

Renderer::~Renderer() = default;

void Renderer::initialize()
{
    initializeOpenGLFunctions();
    // The flag selects the desktop or ES dialect of each shader source.
    es_ = QOpenGLContext::currentContext()->isOpenGLES();
    for (const bool masked : {false, true}) {
        // Index 0 is the plain program, 1 the one built with masking; draw picks between them by
        // maskBlack.
        QOpenGLShaderProgram& program = surfaces_[masked ? 1 : 0];
        program.addShaderFromSourceCode(QOpenGLShader::Vertex, shaders::surfaceVertex(es_));
        program.addShaderFromSourceCode(QOpenGLShader::Fragment, shaders::surfaceFragment(es_, masked));
        program.link();
    }
    points_.addShaderFromSourceCode(QOpenGLShader::Vertex, shaders::pointVertex(es_));
    points_.addShaderFromSourceCode(QOpenGLShader::Fragment, shaders::pointFragment(es_));
    points_.link();

    // Only the Mipmapped profile mipmaps the pictures; wall, entity, glow and texture() always get
    // mipmaps.
    const bool mipmaps = profile_.textureFlag == TextureFlag::Mipmapped;
    for (const QImage& image : pictureImages_)
        pictures_ << upload(image, mipmaps);
    pictureImages_.clear(); // the pictures live in textures now
    wall_ = upload(wallImage_.isNull() ? plainSurface() : wallImage_, true);
    if (!entityImage_.isNull())
        entity_ = upload(entityImage_, true);

    // Segments clamp to 6..64 and stacks are half that, at least 4: 10 gives 10 × 5, 200 gives 64
    // × 32.
    const int segments = qBound(6, profile_.segments, 64);
    panel_ = mesh(shapes::panel(1, 1));
    cube_ = mesh(shapes::cube(1));
    sphere_ = mesh(shapes::sphere(1, segments, qMax(4, segments / 2)));
    lines_ = mesh({}, GL_LINES);

    // Points get their own array because Point's layout (position, RGBA colour, size) differs from
    // Vertex's.
    glGenVertexArrays(1, &pointArray_);
    glGenBuffers(1, &pointBuffer_);
    glBindVertexArray(pointArray_);
    glBindBuffer(GL_ARRAY_BUFFER, pointBuffer_);
    const auto stride = GLsizei(sizeof(Point));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Point, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Point, colour)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Point, size)));
    glBindVertexArray(0);
    if (!es_)
        glEnable(0x8642); // GL_PROGRAM_POINT_SIZE: the shader sets the size
}

QOpenGLTexture* Renderer::upload(const QImage& image, bool mipmaps)
{
    auto texture = std::make_unique<QOpenGLTexture>(image.convertToFormat(QImage::Format_RGBA8888),
                                                    mipmaps ? QOpenGLTexture::GenerateMipMaps : QOpenGLTexture::DontGenerateMipMaps);
    // One mipmap level a pixel: half the texel reads of blending two, which software rendering feels.
    texture->setMinificationFilter(mipmaps ? QOpenGLTexture::LinearMipMapNearest : QOpenGLTexture::Linear);
    texture->setMagnificationFilter(QOpenGLTexture::Linear);
    // Repeat lets uv past 0..1 tile the texture, as room, repeated and tube produce.
    texture->setWrapMode(QOpenGLTexture::Repeat);
    ownedTextures_.push_back(std::move(texture));
    return ownedTextures_.back().get();
}

QOpenGLTexture* Renderer::picture(int index) const
{
    const int count = int(pictures_.size());
    // Wraps any index, negative too, onto the pictures: with 5, index 7 gives 2 and -1 gives 4.
    return pictures_[((index % count) + count) % count];
}

QOpenGLTexture* Renderer::texture(const QImage& image)
{
    return upload(image, true);
}

QOpenGLTexture* Renderer::gradient(const QColor& top, const QColor& bottom)
{
    // Only the vertical gradient matters; ClampToEdge keeps the top and bottom colours from
    // blending at the ends.
    QImage image(4, 128, QImage::Format_RGBA8888);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 0, 128);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.fillRect(image.rect(), fill);
    painter.end();
    QOpenGLTexture* made = upload(image, false);
    made->setWrapMode(QOpenGLTexture::ClampToEdge);
    return made;
}

QOpenGLTexture* Renderer::glow()
{
    // Built on first use and cached, unlike gradient and texture, which add a texture on each
    // call.
    if (glow_)
        return glow_;
    QImage image(64, 64, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QRadialGradient fill(32, 32, 32);
    fill.setColorAt(0, QColor(255, 255, 255, 255));
    fill.setColorAt(0.35, QColor(255, 255, 255, 140));
    // Opaque white centre, alpha 140 at 35% of the radius, transparent at the edge: a soft round
    // spot.
    fill.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(image.rect(), fill);
    painter.end();
    glow_ = upload(image, true);
    glow_->setWrapMode(QOpenGLTexture::ClampToEdge);
    return glow_;
}

Material Renderer::pictureMaterial(int index) const
{
    Material material;
    material.texture = picture(index);
    switch (profile_.textureFlag) {
    case TextureFlag::Colour:
        // Colour profiles lean pictures towards the fog colour: each channel is 0.55 plus up to
        // 255/560 ≈ 0.46, so fog red 255 gives about 1.0.
        material.tint = QVector4D(0.55f + profile_.fogRed / 560.0f, 0.55f + profile_.fogGreen / 560.0f,
                                  0.55f + profile_.fogBlue / 560.0f, 1);
        break;
    case TextureFlag::Alpha:
        material.tint.setW(0.8f);
        material.blend = Blend::Alpha;
        break;
    case TextureFlag::Masked:
        // A positive maskBlack sends the draw through the masked program with this threshold.
        material.maskBlack = 0.05f;
        break;
    default:
        break;
    }
    return material;
}

Mesh* Renderer::mesh(const QList<Vertex>& vertices, GLenum primitive)
{
    // The mesh is created with this renderer's functions in the current context and stays owned
    // here.
    ownedMeshes_.push_back(std::make_unique<Mesh>());
    ownedMeshes_.back()->create(this, vertices, primitive);
    return ownedMeshes_.back().get();
}

template <typename T>
void Renderer::setSurfaceUniform(const char* name, const T& value)
{
    // A uniform can be set only on the bound program, so each one is bound in turn to keep both in
    // step; the last stays bound.
    for (QOpenGLShaderProgram& program : surfaces_) {
        program.bind();
        program.setUniformValue(name, value);
    }
}

void Renderer::beginFrame(QSize target, const Camera& camera, const Lighting& lighting, double time)
{
    target_ = target;
    camera_ = camera;
    view_.setToIdentity();
    view_.lookAt(camera.eye, camera.target, camera.up);
    projection_.setToIdentity();
    // qMax guards the aspect against a zero height; anything nearer than 0.1 or beyond 400 is
    // clipped.
    projection_.perspective(camera.fieldOfView, float(target.width()) / qMax(1, target.height()), 0.1f, 400.0f);
    glViewport(0, 0, target.width(), target.height());
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    setSurfaceUniform("uView", view_);
    setSurfaceUniform("uProjection", projection_);
    setSurfaceUniform("uEye", camera.eye);
    setSurfaceUniform("uTime", float(time));
    setSurfaceUniform("uTexture", 0);
    const float brightness = profile_.brightness / 500.0f;
    setSurfaceUniform("uBrightness", brightness);
    // Shininess runs from 4 at shiny 0 to 64 at shiny 100.
    setSurfaceUniform("uShininess", 4.0f + profile_.shiny * 0.6f);
    setSurfaceUniform("uAmbient", lighting.ambient);
    // At most four lights are sent; the arrays always go whole, unused entries as zero vectors,
    // and uLightCount says how many count.
    const int count = int(qMin<qsizetype>(4, lighting.lights.size()));
    QVector3D positions[4], colours[4];
    for (int i = 0; i < count; ++i) {
        positions[i] = lighting.lights[i].position;
        colours[i] = lighting.lights[i].colour;
    }
    setSurfaceUniform("uLightCount", count);
    for (QOpenGLShaderProgram& program : surfaces_) {
        program.bind();
        program.setUniformValueArray("uLightPosition", positions, 4);
        program.setUniformValueArray("uLightColour", colours, 4);
    }
    // Fog resets to the profile's every frame, so an earlier setFog does not carry over.
    setProfileFog();
}

void Renderer::setFog(bool on, const QVector3D& colour, float start, float end)
{
    setSurfaceUniform("uFog", on ? 1 : 0);
    setSurfaceUniform("uFogColour", colour);
    setSurfaceUniform("uFogStart", start);
    // The end stays at least 0.1 past the start, so the fog range is never empty or reversed.
    setSurfaceUniform("uFogEnd", qMax(end, start + 0.1f));
}

void Renderer::setProfileFog()
{
    // Fog range 0..10 of the slider: from a light haze to a thick fog.
    const float end = 90.0f - profile_.fogRange * 7.5f;
    // E.g. range 0 fogs from 18 to 90, range 10 from 3 to 15.
    setFog(profile_.fogMode == FogMode::Linear,
           QVector3D(profile_.fogRed, profile_.fogGreen, profile_.fogBlue) / 255.0f, end * 0.2f, end);
}

void Renderer::clear(const QColor& colour)
{
    glClearColor(colour.redF(), colour.greenF(), colour.blueF(), 1);
    // Depth writes must be on for glClear to clear depth; blended draws may have left them off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::applyBlend(Blend blend, bool depthWrite)
{
    if (blend == Blend::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        if (blend == Blend::Additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // draw passes false for blended materials, so translucent surfaces are depth-tested but do not
    // hide what is drawn after them.
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
}

void Renderer::drawBackdrop(QOpenGLTexture* texture, const QVector4D& tint)
{
    // With identity view and projection the model matrix places the panel straight in clip space:
    // the unit panel scaled by 2 covers −1..1, and z 0.999 sits at the far end.
    const QMatrix4x4 identity;
    setSurfaceUniform("uView", identity);
    setSurfaceUniform("uProjection", identity);
    QMatrix4x4 fill;
    fill.translate(0, 0, 0.999f);
    fill.scale(2, 2, 1);
    Material material;
    material.texture = texture;
    material.tint = tint;
    material.lit = false;
    material.fog = false;
    // With no depth test the backdrop draws over whatever came before; the frame's matrices are
    // restored after.
    glDisable(GL_DEPTH_TEST);
    draw(*panel_, fill, material);
    glEnable(GL_DEPTH_TEST);
    setSurfaceUniform("uView", view_);
    setSurfaceUniform("uProjection", projection_);
}

void Renderer::draw(const Mesh& mesh, const QMatrix4x4& model, const Material& material)
{
    surface_ = &surfaces_[material.maskBlack > 0 ? 1 : 0];
    surface_->bind();
    surface_->setUniformValue("uModel", model);
    surface_->setUniformValue("uTint", material.tint);
    surface_->setUniformValue("uLit", material.lit ? 1 : 0);
    surface_->setUniformValue("uSphereMap", material.sphereMap ? 1 : 0);
    surface_->setUniformValue("uMaskBlack", material.maskBlack);
    surface_->setUniformValue("uGlint", material.glint);
    surface_->setUniformValue("uShimmer", material.shimmer);
    // A negative specular falls back to the profile's shiny divided by 100.
    surface_->setUniformValue("uSpecular", material.specular >= 0 ? material.specular : profile_.shiny / 100.0f);
    // Fog is turned off on this program only and reset from the profile after drawing, so unfogged
    // materials leave later draws fogged as before.
    if (!material.fog)
        surface_->setUniformValue("uFog", 0);
    surface_->setUniformValue("uTextured", material.texture ? 1 : 0);
    if (material.texture)
        material.texture->bind(0);
    applyBlend(material.blend, material.blend == Blend::Opaque);
    mesh.draw();
    if (!material.fog)
        setProfileFog();
}

void Renderer::drawPoints(const QList<Point>& points, bool additive, bool round)
{
    if (points.isEmpty())
        return;
    points_.bind();
    points_.setUniformValue("uView", view_);
    points_.setUniformValue("uProjection", projection_);
    // Pixels per world unit at distance 1: target height over 2·tan(fov/2); a 1080-pixel target at
    // 90° gives 540.
    const float pixelsPerUnit = target_.height() / (2 * std::tan(qDegreesToRadians(camera_.fieldOfView) / 2));
    points_.setUniformValue("uPixelsPerUnit", pixelsPerUnit);
    points_.setUniformValue("uRound", round ? 1 : 0);
    applyBlend(additive ? Blend::Additive : Blend::Alpha, false);
    glBindVertexArray(pointArray_);
    glBindBuffer(GL_ARRAY_BUFFER, pointBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(points.size() * sizeof(Point)), points.constData(), GL_DYNAMIC_DRAW);
    glDrawArrays(GL_POINTS, 0, GLsizei(points.size()));
    glBindVertexArray(0);
    // Restores depth writes that applyBlend turned off for the points.
    glDepthMask(GL_TRUE);
}

void Renderer::drawLines(const QList<QVector3D>& ends, const QVector4D& colour, bool additive)
{
    QList<Vertex> vertices;
    // Consecutive pairs of ends make one segment each, as the lines mesh draws GL_LINES.
    vertices.reserve(ends.size());
    for (const QVector3D& end : ends)
        vertices << Vertex{end, {0, 0, 1}, {0, 0}};
    lines_->update(vertices);
    Material material;
    material.tint = colour;
    material.lit = false;
    material.blend = additive ? Blend::Additive : Blend::Alpha;
    draw(*lines_, QMatrix4x4(), material);
    glDepthMask(GL_TRUE);
}
