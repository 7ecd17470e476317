/*
 * Runs one scene in an OpenGL window that either covers a screen or fills a foreign host. Painting
 * drives itself: each frameSwapped schedules the next update about 16 ms after the last paint
 * began. Each frame builds the camera from the scene's own camera, the chosen viewpoint and the
 * profile's zoom, and may draw offscreen at a screen mode's resolution before blitting to the
 * window. Input passes through InputPolicy and is ignored while the gate awaits an answer.
 */
#include "SaverWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QQuaternion>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <cstdio>

#include "render/Renderer.h"
#include "scenes/SceneCatalogue.h"

namespace {

constexpr int kFrameMs = 16; // at most about sixty frames a second

struct Viewpoint {
    float yaw;      // degrees about the scene's up axis
    float pitch;    // degrees up or down
    float distance; // times the scene's own distance
};
constexpr Viewpoint kViewpoints[] = {{0, 0, 1}, {38, 14, 1.05f}, {-34, -8, 0.82f}, {8, 32, 1.25f}};
constexpr int kViewpointCount = int(std::size(kViewpoints));

// Keeps speed factors within [0.05, 10], so a zero speed still moves slowly and a huge one stays
// bounded.
double clampedRate(double value) { return std::clamp(value, 0.05, 10.0); }

} // namespace

SaverWindow::SaverWindow(EngineInput input, const SaverWindowOptions& options, QuitGate* gate)
    : input_(std::move(input)), options_(options), policy_(input_.settings.cameraChange), gate_(gate)
{
    setTitle(QString::fromLatin1(kTitle));
    connect(this, &QOpenGLWindow::frameSwapped, this, &SaverWindow::scheduleFrame);
    // While the question is out the pointer shows. After a refusal it hides again and the rest
    // point moves to where the pointer is now, so moving the mouse to answer does not end the show
    // at once.
    connect(gate_, &QuitGate::asking, this, [this] { unsetCursor(); });
    connect(gate_, &QuitGate::refused, this, [this] {
        setCursor(Qt::BlankCursor);
        policy_.restAt(QCursor::pos());
    });
    clock_.start();
    frameClock_.start();
}

void SaverWindow::coverScreen(QScreen* screen)
{
    setFlags(Qt::Window | Qt::FramelessWindowHint);
    setCursor(Qt::BlankCursor);
    setScreen(screen);
    setGeometry(screen->geometry());
    // Motion events can arrive merged under load: measure moves from where the pointer really is.
    policy_.restAt(QCursor::pos());
    showFullScreen();
}

void SaverWindow::fillHost(QWindow* host, QSize size)
{
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
    setParent(host);
    setGeometry(QRect(QPoint(), size));
    show();
}

SaverWindow::~SaverWindow()
{
    // The target, scene and renderer hold GL resources, so the context is made current before they
    // go; the target goes first and the renderer last.
    makeCurrent();
    target_.reset();
    scene_.reset();
    renderer_.reset();
    doneCurrent();
}

void SaverWindow::initializeGL()
{
    renderer_ = std::make_unique<Renderer>(input_.profile, input_.pictures, input_.wall, input_.entity);
    input_.pictures.clear();
    renderer_->initialize();
    scene_ = makeScene(input_.sceneIndex);
    scene_->setUp(*renderer_);
    prepareRenderTarget();
}

void SaverWindow::prepareRenderTarget()
{
    // A system-default mode draws straight to the window. Otherwise an offscreen target at the
    // mode's size is tried, as RGB565 for 16 bits and RGBA8 otherwise, and it is dropped if
    // neither format gives a valid target.
    const ScreenMode mode = screenModeOf(input_.settings.screenModeIndex);
    if (mode.systemDefault())
        return;
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    format.setInternalTextureFormat(mode.bitsPerPixel == 16 ? GL_RGB565 : GL_RGBA8);
    target_ = std::make_unique<QOpenGLFramebufferObject>(mode.size, format);
    if (!target_->isValid() && mode.bitsPerPixel == 16) {
        std::fputs("3dcore: 16-bit colour is not offered here; drawing with full colour\n", stderr);
        format.setInternalTextureFormat(GL_RGBA8);
        target_ = std::make_unique<QOpenGLFramebufferObject>(mode.size, format);
    }
    if (!target_->isValid()) {
        std::fprintf(stderr, "3dcore: cannot draw at %dx%d; drawing at the screen's size\n", mode.size.width(),
                     mode.size.height());
        target_.reset();
    }
}

SceneTime SaverWindow::timeNow() const
{
    SceneTime time;
    // A transitions speed value of 60 gives a travel rate of 2, so at 10 seconds travel is 20.
    // frozenTime makes every frame use the same moment.
    time.seconds = options_.frozenTime ? *options_.frozenTime : clock_.elapsed() / 1000.0;
    time.motion = time.seconds * clampedRate(input_.profile.topSpeed);
    time.travel = time.seconds * clampedRate(transitionsSpeedValue(input_.settings.transitionsSpeed) / 30.0);
    return time;
}

Camera SaverWindow::cameraFor(const SceneTime& time) const
{
    Camera camera = scene_->camera(time);
    const SceneProfile& profile = input_.profile;
    const Viewpoint& viewpoint = kViewpoints[viewpoint_];
    const float reach = scene_->viewpointReach();
    // reach scales the viewpoint's offsets: a distance of 1.25 at reach 0.5 becomes 1.125, and a
    // zoomFactor of 2 then makes it 0.5625.
    float yaw = viewpoint.yaw * reach, distance = 1 + (viewpoint.distance - 1) * reach;
    const float pitch = viewpoint.pitch * reach;
    distance /= float(std::clamp(profile.zoomFactor, 0.25, 4.0));
    // Panning swings the distance by up to 18% and the yaw by up to 14 times reach degrees, both
    // following slow sines of the time.
    if (profile.zoomPanning) {
        const double pace = clampedRate(profile.zoomPanSpeed);
        distance *= float(1 + 0.18 * std::sin(time.seconds * 0.23 * pace));
        yaw += float(14 * reach * std::sin(time.seconds * 0.15 * pace));
    }
    const QVector3D offset = camera.eye - camera.target;
    const QVector3D side = QVector3D::crossProduct(camera.up, offset).normalized();
    // The eye's offset is tilted about the side axis by pitch, then turned about up by yaw, and
    // finally scaled by distance. The target stays put.
    const QQuaternion turn = QQuaternion::fromAxisAndAngle(camera.up, yaw) * QQuaternion::fromAxisAndAngle(side, -pitch);
    camera.eye = camera.target + turn.rotatedVector(offset) * distance;
    return camera;
}

void SaverWindow::paintGL()
{
    // Restarted as painting begins so that scheduleFrame measures from here.
    frameClock_.restart();
    const SceneTime time = timeNow();
    auto* gl = QOpenGLContext::currentContext()->extraFunctions();
    const QSize screenSize = size() * devicePixelRatio();
    const QSize drawSize = target_ ? target_->size() : screenSize;
    if (target_)
        target_->bind();
    renderer_->beginFrame(drawSize, cameraFor(time), scene_->lighting(time), time.seconds);
    renderer_->clear(scene_->background());
    scene_->draw(*renderer_, time);
    // The target's picture is stretched over the window with linear filtering, e.g. 640x480 onto
    // 1920x1080, and the default framebuffer is bound again before the swap.
    if (target_) {
        gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, target_->handle());
        gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, defaultFramebufferObject());
        gl->glBlitFramebuffer(0, 0, drawSize.width(), drawSize.height(), 0, 0, screenSize.width(), screenSize.height(),
                              GL_COLOR_BUFFER_BIT, GL_LINEAR);
        gl->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    }
    if (options_.reportSpeed)
        reportSpeed();
}

void SaverWindow::reportSpeed()
{
    // The first frame only starts the count. With 121 counted after 2000 ms the rate is 120 * 1000
    // / 2000 = 60.0, and resetting to 1 makes the reporting frame the new start.
    if (framesCounted_++ == 0) {
        countingSince_ = clock_.elapsed();
        std::fprintf(stderr, "3dcore: first frame drawn\n");
        return;
    }
    const qint64 spent = clock_.elapsed() - countingSince_;
    if (spent >= 2000) {
        std::fprintf(stderr, "3dcore: %.1f frames per second\n", (framesCounted_ - 1) * 1000.0 / spent);
        framesCounted_ = 1;
        countingSince_ = clock_.elapsed();
    }
}

void SaverWindow::scheduleFrame()
{
    // The wait is 16 ms minus the time since painting began, never below zero: with 10 ms gone it
    // waits 6, and after a swap that blocked for 17 ms it waits 0.
    const int wait = int(std::max<qint64>(0, kFrameMs - frameClock_.elapsed()));
    QTimer::singleShot(wait, Qt::PreciseTimer, this, [this] { update(); });
}

void SaverWindow::nextViewpoint()
{
    viewpoint_ = (viewpoint_ + 1) % kViewpointCount;
    update();
}

void SaverWindow::act(InputPolicy::Action action)
{
    switch (action) {
    case InputPolicy::Action::None:
        break;
    case InputPolicy::Action::ChangeView:
        emit viewpointChangeAsked();
        break;
    case InputPolicy::Action::End:
        gate_->request();
        break;
    }
}

void SaverWindow::keyPressEvent(QKeyEvent* event)
{
    // Input while the gate waits for an answer is ignored, so it can neither ask again nor change
    // the view.
    if (!gate_->waiting())
        act(policy_.key(event->key(), event->isAutoRepeat()));
}

void SaverWindow::mousePressEvent(QMouseEvent*)
{
    if (!gate_->waiting())
        act(policy_.button());
}

void SaverWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!gate_->waiting())
        act(policy_.pointerAt(event->globalPosition().toPoint()));
}
