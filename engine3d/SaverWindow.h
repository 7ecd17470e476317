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

// The scene full screen on the primary screen, titled "Started" for as long as the engine
// runs; it ends on a person's input by the saver's rules.
class SaverWindow : public QOpenGLWindow {
    Q_OBJECT
public:
    static constexpr char kTitle[] = "Started";

    SaverWindow(EngineInput input, const SaverWindowOptions& options);
    ~SaverWindow() override;

    // Input from the black windows of the other screens.
    void otherScreenInput();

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
    QuitGate* gate_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<QOpenGLFramebufferObject> target_; // the screen mode's resolution, when one is set
    QElapsedTimer clock_;
    QElapsedTimer frameClock_;
    int viewpoint_ = 0;
    int framesCounted_ = 0;
    qint64 countingSince_ = 0;
};
