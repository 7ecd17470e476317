#pragma once

#include <QElapsedTimer>
#include <QOpenGLWindow>

#include <memory>
#include <optional>

#include "EngineFolder.h"
#include "InputPolicy.h"
#include "QuitGate.h"

class QOpenGLFramebufferObject;
class Renderer;
class Scene;
struct SceneTime;
struct Camera;

struct SaverWindowOptions {
    bool askBeforeQuit = false;        // ask on standard output before ending
    std::optional<double> frozenTime;  // draw every frame at this moment (for captures)
    bool reportSpeed = false;          // frames per second on standard error
};

// The scene in one window titled "Started" for as long as the engine runs: full screen on one
// monitor, where a person's input ends the show through `gate` by the saver's rules, or inside
// another program's window, whose input is that program's business.
class SaverWindow : public QOpenGLWindow {
    Q_OBJECT
public:
    static constexpr char kTitle[] = "Started";

    SaverWindow(EngineInput input, const SaverWindowOptions& options, QuitGate* gate);
    ~SaverWindow() override;

    void coverScreen(QScreen* screen);
    // A child of `host` filling it; it takes no input.
    void fillHost(QWindow* host, QSize size);
    void nextViewpoint();

signals:
    void viewpointChangeAsked();

protected:
    void initializeGL() override;
    void paintGL() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void act(InputPolicy::Action action);
    void scheduleFrame();
    SceneTime timeNow() const;
    Camera cameraFor(const SceneTime& time) const;
    void prepareRenderTarget();
    void reportSpeed();

    EngineInput input_;
    SaverWindowOptions options_;
    InputPolicy policy_;
    QuitGate* gate_; // shared by the windows of every monitor
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<QOpenGLFramebufferObject> target_; // the screen mode's resolution, when one is set
    QElapsedTimer clock_;
    QElapsedTimer frameClock_;
    int viewpoint_ = 0;
    int framesCounted_ = 0;
    qint64 countingSince_ = 0;
};
