#pragma once

#include <QObject>
#include <QPointer>

#include "saver/players/SaverPlayer.h"

class QFrame;
class QLabel;
class QTimer;
class EngineLaunch;

// The installed 3D saver. Full screen it hands the show to the 3D engine in the saver folder:
// the saver window shrinks out of sight, the engine shows the scene and handles the input,
// and the window closes once the engine's window has gone (`timer3d`). With the user's
// password setting on, the engine asks before it ends and the password decides. Inside a
// screen-saver manager's window the engine draws in that window instead, and input and locking
// are the manager's. A preview shows the still picture `Image9` stretched over the host instead.
class Scene3DPlayer : public QObject, public SaverPlayer {
    Q_OBJECT
public:
    static constexpr int kWatchIntervalMs = 20;

    explicit Scene3DPlayer(const SaverStage& stage);
    ~Scene3DPlayer() override;

    void start() override;
    void tick() override {} // the slide timer has nothing to do for a 3D saver
    int tickInterval() const override { return 100; }
    void stop() override;
    void resize(const QSize& size) override;
    int mouseMoveLimit() const override;

    void timer3dTimer();
    EngineLaunch& engine() { return *engine_; }
    // Why the engine did not come up (empty while it runs or before the start).
    QString problem() const { return problem_; }

    QFrame* dddpan = nullptr;
    QLabel* Image9 = nullptr;
    QTimer* timer3d = nullptr;

private:
    void handOverToEngine();
    void answerEngine(const QByteArray& line);
    void endSaver();

    SaverStage stage_;
    quintptr managerWindow_ = 0; // the manager's window the saver window sits in, if any
    EngineLaunch* engine_;
    QString problem_;
};
