#include "saver/players/Scene3DPlayer.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <limits>

namespace {

// The screen-saver manager's window the saver window has been put in, or 0.
quintptr managerWindowOf(const QWidget* window)
{
    const QWindow* own = window ? window->windowHandle() : nullptr;
    const QWindow* host = own ? own->parent() : nullptr;
    return host && host->type() == Qt::ForeignWindow ? host->winId() : 0;
}

} // namespace

#include "platform/ChildProgram.h"
#include "platform/HandlerGuard.h"
#include "platform/password/PasswordSetting.h"
#include "scene3d/EngineFiles.h"
#include "scene3d/EngineLaunch.h"
#include "scene3d/StillPicture.h"

Scene3DPlayer::Scene3DPlayer(const SaverStage& stage) : stage_(stage), engine_(new EngineLaunch(this))
{
    dddpan = new QFrame(stage_.window);
    dddpan->setObjectName("dddpan");
    dddpan->setStyleSheet("QFrame#dddpan { background-color: black; }");
    Image9 = new QLabel(dddpan);
    Image9->setObjectName("Image9");
    Image9->setScaledContents(true);
    Image9->setPixmap(QPixmap::fromImage(stillPicture3D()));
    Image9->setVisible(stage_.preview);
    if (stage_.window)
        resize(stage_.window->size());
    dddpan->show();
    dddpan->raise();
    timer3d = new QTimer(this);
    timer3d->setObjectName("timer3d");
    timer3d->setInterval(kWatchIntervalMs);
    platform::onSignal(timer3d, &QTimer::timeout, this, "timer3dTimer", &Scene3DPlayer::timer3dTimer);
    connect(&engine_->program(), &platform::ChildProgram::lineWritten, this,
            [this](const QByteArray& line) { platform::runHandler("engineAsks", [&] { answerEngine(line); }); });
}

Scene3DPlayer::~Scene3DPlayer() = default;

void Scene3DPlayer::start()
{
    if (stage_.preview)
        return;
    // The hand-over follows the window's first showing, as its activation would.
    QTimer::singleShot(0, this, [this] { platform::runHandler("FormActivate", [&] { handOverToEngine(); }); });
}

void Scene3DPlayer::handOverToEngine()
{
    QWidget* window = stage_.window;
    QStringList arguments = {QLatin1String(enginefiles::kLauncherArgument)};
    managerWindow_ = managerWindowOf(window);
    if (managerWindow_) {
        window->hide(); // the manager's window is the engine's alone
        arguments << QStringLiteral("--window-id") << QString::number(managerWindow_);
        engine_->setHostWindow(managerWindow_);
    } else {
        // The engine would otherwise take a manager's window named in our environment for its own.
        qunsetenv("XSCREENSAVER_WINDOW");
        window->showNormal();
        window->setGeometry(window->x(), window->y(), 1, 1);
        window->lower();
        if (platform::screenSaveUsePassword())
            arguments << QLatin1String(enginefiles::kAskBeforeQuit);
    }
    problem_ = engine_->startAndWait(stage_.saverFolder + u'/' + QLatin1String(enginefiles::kEngineProgram),
                                     arguments, stage_.saverFolder);
    if (!problem_.isEmpty()) {
        // Nothing shows the scene: end rather than leave a saver nobody can see.
        qWarning("%s", qUtf8Printable(problem_));
        endSaver();
        return;
    }
    timer3d->start();
}

// Asked before it ends, the engine learns from the password prompt whether it may.
void Scene3DPlayer::answerEngine(const QByteArray& line)
{
    if (line != "quit?")
        return;
    const bool mayEnd = !stage_.confirmEnd || stage_.confirmEnd();
    engine_->program().writeLine(mayEnd ? QByteArray("quit") : QByteArray("go on"));
}

void Scene3DPlayer::timer3dTimer()
{
    QWidget* window = stage_.window;
    if (engine_->engineShown() || !(window->isVisible() || managerWindow_))
        return;
    timer3d->stop();
    endSaver();
}

void Scene3DPlayer::endSaver()
{
    stage_.window->close();
    // Inside the manager's window the saver window is no top-level window whose close ends the program.
    if (managerWindow_)
        QCoreApplication::quit();
}

void Scene3DPlayer::stop()
{
    timer3d->stop();
    engine_->end();
}

void Scene3DPlayer::resize(const QSize& size)
{
    dddpan->setGeometry(QRect(QPoint(0, 0), size));
    Image9->setGeometry(dddpan->rect());
}

// The engine takes the input; the shrunken window has none to judge.
int Scene3DPlayer::mouseMoveLimit() const { return std::numeric_limits<int>::max(); }
