/*
 * Plays the editor's project as a full-screen, frameless, top-most slide show on a black
 * background, with a TransitionPicture filling the window. showModal stores the project and first
 * picture, hands the project to the SlideShowPlayer and runs full screen through TestWindowRun,
 * which calls FormShow. FormShow starts the player, shows the first picture with the project's
 * sizing, starts the slide timer at the player's interval and starts the music. Timer1 ticks the
 * music playlist every 10 ms. The event filter takes mouse input from the picture: a move past the
 * limit or a click closes the window, as does any key, and closing stops both timers and the
 * music.
 */
#include "saver/TForm2.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/HandlerGuard.h"
#include "platform/media/MediaPlayer.h"
#include "music/MusicPlaylist.h"
#include "music/TestWindowRun.h"
#include "transitions/TransitionPicture.h"
#include "saver/players/SlideShowPlayer.h"
#include "saver/ExitRules.h"

TForm2::TForm2() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("TForm2");
    setStyleSheet("QWidget#TForm2 { background-color: black; }");
    im2 = new TransitionPicture(this);
    im2->setObjectName("im2");
    // With tracking on, moves arrive without a button held.
    im2->setMouseTracking(true);
    // The picture covers the whole window, so its mouse input has to be caught here rather than on
    // the window itself.
    im2->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(im2);
    setFocusPolicy(Qt::StrongFocus);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(10);
    run_ = std::make_unique<TestWindowRun>(*this, Timer1);
    mp = run_->mp();
    connect(Timer1, &QTimer::timeout, this, [this] { platform::runHandler("Timer1Timer", [&] { music().tick(); }); });

    slides_ = std::make_unique<SlideShowPlayer>(*im2, SlideShowPlayer::Window::Test);
    slideTimer = new QTimer(this);
    slideTimer->setObjectName("slideTimer");
    platform::onSignal(slideTimer, &QTimer::timeout, this, "slideTimerTimer", &TForm2::slideTimerTimer);
}

TForm2::~TForm2() = default;

MusicPlaylist& TForm2::music() { return run_->music(); }

void TForm2::setShow(const Project& project, const QImage& firstPicture)
{
    project_ = project;
    firstPicture_ = firstPicture;
    slides_->setProject(project);
}

void TForm2::showModal(const Project& project, const QImage& firstPicture)
{
    setShow(project, firstPicture);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the window keeps its own geometry.
    run_->runFullScreen(screen ? screen->geometry() : geometry(), [this] { FormShow(); });
}

void TForm2::FormShow()
{
    slides_->start();
    // This is the first reference point for the move limit.
    lastMousePosition_ = QCursor::pos();
    im2->setCursor(Qt::BlankCursor);
    im2->setPictureSize(project_.StretchToScreen ? TransitionPicture::apsStretch : TransitionPicture::apsCenterBestFit);
    im2->hide();
    im2->assignPicture(firstPicture_);
    im2->show();
    // The slide tick interval comes from the player, not from the project directly.
    slideTimer->start(slides_->tickInterval());
    run_->startMusic(project_);
}

void TForm2::slideTimerTimer() { slides_->tick(); }

void TForm2::im2MouseMove(QPoint globalPosition)
{
    if (exitrules::movedBeyond(lastMousePosition_, globalPosition, exitrules::SlideShowMoveLimit))
        close();
    // The reference point moves with each event, so the limit applies to each single move rather
    // than to the distance from the start.
    lastMousePosition_ = globalPosition;
}

void TForm2::im2MouseDown() { close(); }

void TForm2::FormKeyDown() { close(); }

void TForm2::FormClose()
{
    slideTimer->stop();
    Timer1->stop();
    music().stop();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == im2) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint position = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            platform::runHandler("im2MouseMove", [&] { im2MouseMove(position); });
            // Returning true consumes the move, so the picture never handles it.
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            platform::runHandler("im2MouseDown", [&] { im2MouseDown(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Any key at all closes the window.
void TForm2::keyPressEvent(QKeyEvent*) { platform::runHandler("FormKeyDown", [&] { FormKeyDown(); }); }

void TForm2::closeEvent(QCloseEvent* event)
{
    platform::runHandler("FormClose", [&] { FormClose(); });
    // The close is always accepted.
    event->accept();
}
