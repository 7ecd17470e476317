#pragma once

#include <QImage>
#include <QList>
#include <QMatrix4x4>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QVector3D>
#include <QVector4D>

#include <memory>
#include <vector>

#include "render/Mesh.h"
#include "scene3d/SceneProfile.h"

class QOpenGLTexture;

struct Camera {
    QVector3D eye{0, 0, 10};
    QVector3D target{0, 0, 0};
    QVector3D up{0, 1, 0};
    float fieldOfView = 50; // degrees, vertical
};

struct PointLight {
    QVector3D position;
    QVector3D colour;
};

struct Lighting {
    QVector3D ambient{0.35f, 0.35f, 0.35f};
    QList<PointLight> lights; // at most four are used
};

enum class Blend { Opaque, Alpha, Additive };

struct Material {
    QOpenGLTexture* texture = nullptr;
    QVector4D tint{1, 1, 1, 1};
    bool lit = true;
    Blend blend = Blend::Opaque;
    bool sphereMap = false;
    float maskBlack = 0;    // texels darker than this are cut away
    float specular = -1;    // below 0: the profile's shininess
    QVector2D glint;        // a bright band across uv: position, strength (with maskBlack only)
    float shimmer = 0;      // heat shimmer: how far vertices waver
    bool fog = true;
};

struct Point {
    QVector3D position;
    QVector4D colour;
    float size = 0.1f; // in world units
};

// Draws the scenes: one shader for surfaces, one for points, the user's pictures and the
// scene's textures, and the standard shapes. Lives with the window's OpenGL context.
class Renderer : protected QOpenGLExtraFunctions {
public:
    Renderer(const SceneProfile& profile, const QList<QImage>& pictures, const QImage& wall, const QImage& entity);
    ~Renderer();

    void initialize(); // with the context current

    const SceneProfile& profile() const { return profile_; }

    // Textures
    int pictureCount() const { return int(pictures_.size()); }
    QOpenGLTexture* picture(int index) const; // any index: counts on around the list
    QOpenGLTexture* wall() const { return wall_; }
    QOpenGLTexture* entity() const { return entity_; } // null when the profile names none or it cannot be read
    QOpenGLTexture* texture(const QImage& image);   // a texture the renderer keeps
    QOpenGLTexture* gradient(const QColor& top, const QColor& bottom);
    QOpenGLTexture* glow(); // a soft white spot fading to its edge

    // The material a picture gets under the profile's texture flag.
    Material pictureMaterial(int index) const;

    // Meshes
    Mesh* mesh(const QList<Vertex>& vertices, GLenum primitive = GL_TRIANGLES); // kept by the renderer
    const Mesh& panel() const { return *panel_; }   // 1 × 1 in xy
    const Mesh& cube() const { return *cube_; }     // edge 1
    const Mesh& sphere() const { return *sphere_; } // radius 1, the profile's segments

    // A frame
    void beginFrame(QSize target, const Camera& camera, const Lighting& lighting, double time);
    void setFog(bool on, const QVector3D& colour, float start, float end);
    void setProfileFog(); // the profile's fog, or none
    void clear(const QColor& colour);
    void drawBackdrop(QOpenGLTexture* texture, const QVector4D& tint = {1, 1, 1, 1});
    void draw(const Mesh& mesh, const QMatrix4x4& model, const Material& material);
    void drawPoints(const QList<Point>& points, bool additive, bool round = true);
    void drawLines(const QList<QVector3D>& ends, const QVector4D& colour, bool additive = true);

    const QMatrix4x4& view() const { return view_; }
    const Camera& camera() const { return camera_; }

private:
    void applyBlend(Blend blend, bool depthWrite);
    QOpenGLTexture* upload(const QImage& image, bool mipmaps);

    SceneProfile profile_;
    QList<QImage> pictureImages_;
    QImage wallImage_, entityImage_;

    // Every frame-wide setting of the surface shaders goes to both.
    template <typename T>
    void setSurfaceUniform(const char* name, const T& value);

    QOpenGLShaderProgram surfaces_[2]; // plain, and cutting away dark texels
    QOpenGLShaderProgram* surface_ = &surfaces_[0];
    QOpenGLShaderProgram points_;
    std::vector<std::unique_ptr<QOpenGLTexture>> ownedTextures_;
    std::vector<std::unique_ptr<Mesh>> ownedMeshes_;
    QList<QOpenGLTexture*> pictures_;
    QOpenGLTexture* wall_ = nullptr;
    QOpenGLTexture* entity_ = nullptr;
    QOpenGLTexture* glow_ = nullptr;
    Mesh* panel_ = nullptr;
    Mesh* cube_ = nullptr;
    Mesh* sphere_ = nullptr;
    Mesh* lines_ = nullptr;
    GLuint pointArray_ = 0, pointBuffer_ = 0;

    QMatrix4x4 view_, projection_;
    Camera camera_;
    QSize target_;
    bool es_ = false;
};
