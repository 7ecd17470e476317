#include "saver/TFormflash.h"

#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "platform/media/MediaPlayer.h"
#include "saver/ExitRules.h"
#include "music/MusicPlaylist.h"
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
    mp = new MediaPlayer(this);
    mp->setObjectName("mp");
    // The timer also watches the mouse: the playlist only switches its music step on and off.
    music_ = std::make_unique<MusicPlaylist>(*mp, nullptr);
    platform::onSignal(Timer1, &QTimer::timeout, this, "Timer1Timer", &TFormflash::Timer1Timer);
    movie_ = std::make_unique<FlashSaverPlayer>(*this, QString(), Project{});
}

TFormflash::~TFormflash() = default;

platform::FlashPlayer& TFormflash::sf() { return movie_->control(); }

void TFormflash::setShow(const Project& project)
{
    project_ = project;
    movie_ = std::make_unique<FlashSaverPlayer>(*this, project.SwfPath, project);
}

void TFormflash::showModal(const Project& project)
{
    setShow(project);
    setWindowModality(Qt::ApplicationModal);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    showFullScreen();
    platform::runHandler("FormShow", [&] { FormShow(); });
    raise();
    activateWindow();
    setFocus();
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    while (isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void TFormflash::FormShow()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->geometry().size());
    movie_->start();
    Timer1->start();
    music_->start(project_.Music, project_.MusicRestart);
    startPosition_ = QCursor::pos();
}

void TFormflash::Timer1Timer()
{
    if (!isVisible())
        return;
    if (exitrules::movedBeyond(startPosition_, QCursor::pos(), exitrules::WatchMoveLimit)) {
        movie_->stop();
        close();
        return;
    }
    music_->tick();
}

void TFormflash::FormKeyDown()
{
    movie_->stop();
    close();
}

void TFormflash::FormClose()
{
    Timer1->stop();
    music_->stop();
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
    movie_->resize(size());
}
