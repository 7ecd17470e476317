/*
 * Plays a project's video full screen with its music list as a test. showModal stores the project
 * and hands the run to TestWindowRun, which calls FormShow once the window has shown. Timer1 then
 * drives the cursor watch, the music and the video every VideoPlayer::TickMs. A cursor moved away,
 * a click on Panel1 or any key ends the test through endTest, and closing stops the timer, the
 * video and any music.
 */
#include "saver/Tvideoform.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/HandlerGuard.h"
#include "platform/media/MediaPlayer.h"
#include "music/MusicPlaylist.h"
#include "music/TestWindowRun.h"
#include "saver/players/VideoPlayer.h"

namespace {

QSize screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the size falls back to 1920 by 1080.
    return screen ? screen->size() : QSize(1920, 1080);
}

} // namespace

Tvideoform::Tvideoform() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("Tvideoform");
    setStyleSheet("QWidget#Tvideoform, QFrame#Panel1 { background-color: black; }");
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    // The filter sends presses on the panel to Panel1MouseDown.
    Panel1->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    // Strong focus lets the window receive the key presses that end the test.
    setFocusPolicy(Qt::StrongFocus);

    // The display rect stays empty until FormShow sets it to the screen.
    video_ = std::make_unique<VideoPlayer>(*Panel1, QRect());
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(VideoPlayer::TickMs);
    platform::onSignal(Timer1, &QTimer::timeout, this, "Timer1Timer", &Tvideoform::Timer1Timer);
    run_ = std::make_unique<TestWindowRun>(*this, nullptr); // Timer1 has other duties too
    mp = run_->mp();
}

Tvideoform::~Tvideoform() = default;

MusicPlaylist& Tvideoform::music() { return run_->music(); }

void Tvideoform::setProject(const Project& project)
{
    project_ = project;
    video_->setVideo(project.VideoPath, project.VideoRestart);
}

void Tvideoform::showModal(const Project& project)
{
    setProject(project);
    run_->runFullScreen(QRect(QPoint(0, 0), screenSize()), [this] { FormShow(); });
}

// A video that cannot be opened stops here: the panel stays black, and a key or a click ends the test.
// The start position is taken before the timer runs: opening the music lets the timer fire.
void Tvideoform::FormShow()
{
    video_->setDisplayRect(QRect(QPoint(0, 0), screenSize()));
    Panel1->setCursor(Qt::BlankCursor);
    video_->start();
    watch_.start(QCursor::pos());
    Timer1->start();
    run_->startMusic(project_);
}

void Tvideoform::Timer1Timer()
{
    // A tick that arrives after the window has hidden does nothing.
    if (!isVisible())
        return;
    if (watch_.movedAway(QCursor::pos())) {
        endTest();
        return;
    }
    music().tick();
    video_->tick();
}

void Tvideoform::FormKeyDown() { endTest(); }

void Tvideoform::Panel1MouseDown() { endTest(); }

void Tvideoform::endTest()
{
    video_->stop();
    Timer1->stop();
    close();
}

void Tvideoform::FormClose()
{
    Timer1->stop();
    video_->stop();
    // Music is stopped only when the project names some.
    if (!project_.Music.isEmpty())
        music().stop();
}

bool Tvideoform::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel1 && event->type() == QEvent::MouseButtonPress) {
        platform::runHandler("Panel1MouseDown", [&] { Panel1MouseDown(); });
        // The press is consumed, so the panel itself never sees the click.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Tvideoform::keyPressEvent(QKeyEvent*) { platform::runHandler("FormKeyDown", [&] { FormKeyDown(); }); }

void Tvideoform::closeEvent(QCloseEvent* event)
{
    platform::runHandler("FormClose", [&] { FormClose(); });
    // The close is always accepted; no password is asked.
    event->accept();
}
