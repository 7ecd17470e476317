/*
 * Plays a project's Flash movie full screen in a frameless, top-most black window, with its music.
 * The constructor builds a placeholder player with no movie path and a default project; setShow
 * replaces it with a player for the project's movie, so setShow must run before FormShow.
 * showModal runs full screen through TestWindowRun, which calls FormShow: it sizes the window to
 * the screen, starts the movie, the watch timer and the music, and records the cursor position.
 * Every 20 ms Timer1 closes the window once the cursor has moved past the limit from that point,
 * and otherwise ticks the music. A key also stops the movie and closes the window; closing stops
 * the timer and the music.
 */
#include "saver/TFormflash.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "platform/media/MediaPlayer.h"
#include "saver/ExitRules.h"
#include "music/MusicPlaylist.h"
#include "music/TestWindowRun.h"
#include "saver/players/FlashSaverPlayer.h"

namespace {

constexpr int kWatchIntervalMs = 20;

} // namespace

TFormflash::TFormflash() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("TFormflash");
    setStyleSheet("QWidget#TFormflash { background-color: black; }");
    setFocusPolicy(Qt::StrongFocus);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(kWatchIntervalMs);
    // The timer also watches the mouse: the playlist only switches its music step on and off.
    run_ = std::make_unique<TestWindowRun>(*this, nullptr);
    mp = run_->mp();
    platform::onSignal(Timer1, &QTimer::timeout, this, "Timer1Timer", &TFormflash::Timer1Timer);
    movie_ = std::make_unique<FlashSaverPlayer>(*this, QString(), Project{});
}

TFormflash::~TFormflash() = default;

MusicPlaylist& TFormflash::music() { return run_->music(); }

platform::FlashPlayer& TFormflash::sf() { return movie_->control(); }

void TFormflash::setShow(const Project& project)
{
    project_ = project;
    // Assigning the new player destroys the previous one.
    movie_ = std::make_unique<FlashSaverPlayer>(*this, project.SwfPath, project);
}

void TFormflash::showModal(const Project& project)
{
    setShow(project);
    const QScreen* screen = QGuiApplication::primaryScreen();
    run_->runFullScreen(screen ? screen->geometry() : geometry(), [this] { FormShow(); });
}

void TFormflash::FormShow()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->geometry().size());
    movie_->start();
    Timer1->start();
    run_->startMusic(project_);
    // The move limit is measured from this fixed point, not from the previous tick.
    startPosition_ = QCursor::pos();
}

void TFormflash::Timer1Timer()
{
    // Ticks that arrive after the window is hidden are ignored.
    if (!isVisible())
        return;
    if (exitrules::movedBeyond(startPosition_, QCursor::pos(), exitrules::WatchMoveLimit)) {
        movie_->stop();
        close();
        return;
    }
    music().tick();
}

void TFormflash::FormKeyDown()
{
    movie_->stop();
    close();
}

void TFormflash::FormClose()
{
    Timer1->stop();
    music().stop();
}

void TFormflash::keyPressEvent(QKeyEvent*) { platform::runHandler("FormKeyDown", [&] { FormKeyDown(); }); }

void TFormflash::closeEvent(QCloseEvent* event)
{
    platform::runHandler("FormClose", [&] { FormClose(); });
    event->accept();
}

void TFormflash::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The movie follows every size change, including the resize to the screen in FormShow.
    movie_->resize(size());
}
