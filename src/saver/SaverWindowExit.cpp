// What ends a running saver: the mouse and key inputs its descriptor allows, and the watches of
// the Flash and video savers.
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "saver/ExitRules.h"
#include "saver/SaverWindow.h"
#include "saver/TScreenSaver.h"
#include "saver/players/SaverPlayer.h"
#include "transitions/TransitionPicture.h"

namespace {

constexpr int kFlashWatchMs = 20;

bool ends(const QString& flag) { return flag == u"1"; }

} // namespace

// Only the full-screen saver ends on input; a preview is ended by its host, and a show in a
// screen-saver manager's window by the manager.
// A saver whose descriptor could not be read ends on any input.
void SaverWindow::imMouseMove(QPoint globalPosition)
{
    if (!context_.launch.endsOnInput())
        return;
    if (!DescriptorRead) {
        close();
        return;
    }
    if (!ends(Descriptor.exitOnMouse))
        return;
    const int limit = player_ ? player_->mouseMoveLimit() : exitrules::SlideShowMoveLimit;
    if (exitrules::movedBeyond(LastMousePosition, globalPosition, limit))
        close(); // directly, without the close request
    else
        LastMousePosition = globalPosition;
}

void SaverWindow::abcPicBtn1MouseDown()
{
    if (!context_.launch.endsOnInput())
        return;
    if (!DescriptorRead || ends(Descriptor.exitOnMouse))
        CloseSaver();
}

void SaverWindow::FormKeyDown()
{
    if (!context_.launch.endsOnInput())
        return;
    if (!DescriptorRead || ends(Descriptor.exitOnKey))
        CloseSaver();
}

bool SaverWindow::CloseSaver() { return ScreenSaver1->CloseSaver(); }

void SaverWindow::startFlashWatch()
{
    FlashStartPosition = QCursor::pos();
    if (!Timer4) {
        Timer4 = new QTimer(this);
        Timer4->setObjectName("Timer4");
        Timer4->setInterval(kFlashWatchMs);
        platform::onSignal(Timer4, &QTimer::timeout, this, "Timer4Timer", &SaverWindow::Timer4Timer);
    }
    Timer4->start();
}

// Only a full-screen saver that ends on the mouse is watched. The movie is stopped before the
// close request; when the request is refused the movie stays stopped and the watch measures
// from where the cursor is now, so that it asks again only when the mouse moves on.
void SaverWindow::Timer4Timer()
{
    if (!context_.launch.endsOnInput() || !player_)
        return;
    if (DescriptorRead && !ends(Descriptor.exitOnMouse))
        return;
    const QPoint now = QCursor::pos();
    if (!exitrules::movedBeyond(FlashStartPosition, now, exitrules::WatchMoveLimit))
        return;
    player_->stop();
    if (!CloseSaver())
        FlashStartPosition = QCursor::pos();
}

// The restart at the end does not depend on this watch nor on the exit-on-mouse flag: it is
// the player's tick.
void SaverWindow::Timer5Timer()
{
    if (context_.launch.mode != RunMode::FullScreen || !ends(Descriptor.exitOnMouse))
        return;
    if (VideoWatch.movedAway(QCursor::pos())) {
        Timer5->stop();
        CloseSaver();
    }
}

void SaverWindow::videopanelMouseDown()
{
    if (context_.launch.mode != RunMode::FullScreen)
        return;
    if (DescriptorRead && !ends(Descriptor.exitOnMouse))
        return;
    Timer5->stop();
    CloseSaver();
}

void SaverWindow::keyPressEvent(QKeyEvent*) { platform::runHandler("FormKeyDown", [&] { FormKeyDown(); }); }

bool SaverWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == im && saverPictureEvent(event))
        return true;
    if (watched == videopanel && videoPanelEvent(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool SaverWindow::saverPictureEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        const QPoint position = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        platform::runHandler("imMouseMove", [&] { imMouseMove(position); });
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        platform::runHandler("abcPicBtn1MouseDown", [&] { abcPicBtn1MouseDown(); });
        return true;
    }
    return false;
}

bool SaverWindow::videoPanelEvent(QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    platform::runHandler("videopanelMouseDown", [&] { videopanelMouseDown(); });
    return true;
}
