// The main window as a video saver's screen: the black video panel, the mouse
// watch and the click on the video. The video itself plays in the saver's
// VideoPlayer, whose tick (on Timer1) restarts it at its end.
#include <QCursor>
#include <QFrame>
#include <QMouseEvent>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "editor/TForm1.h"
#include "saver/TScreenSaver.h"
#include "saver/players/SaverPlayer.h"

void TForm1::prepareVideoSurface()
{
    videopanel = new QFrame(this);
    videopanel->setObjectName("videopanel");
    videopanel->setStyleSheet("QFrame#videopanel { background-color: black; }");
    videopanel->setGeometry(rect());
    videopanel->setCursor(Qt::BlankCursor);
    videopanel->installEventFilter(this);
    videopanel->show();
    videopanel->raise();
    Timer5 = new QTimer(this);
    Timer5->setObjectName("Timer5");
    Timer5->setInterval(20);
    platform::onSignal(Timer5, &QTimer::timeout, this, "Timer5Timer", &TForm1::Timer5Timer);
}

// Runs only once the video has opened: a saver whose video cannot be opened
// shows a black panel that a key or a click still ends.
void TForm1::videoStarted()
{
    Timer5->start();
    VideoWatch.start(QCursor::pos());
    // The restart check runs at the player's pace from the start, not after a slide interval.
    Timer1->start(player_->tickInterval());
}

// The restart at the end does not depend on this watch nor on the exit-on-mouse
// flag: it is the player's tick.
void TForm1::Timer5Timer()
{
    if (context_.launch.mode != RunMode::FullScreen || Descriptor.exitOnMouse != u"1")
        return;
    if (VideoWatch.movedAway(QCursor::pos())) {
        Timer5->stop();
        CloseSaver();
    }
}

void TForm1::videopanelMouseDown()
{
    if (context_.launch.mode != RunMode::FullScreen)
        return;
    if (DescriptorRead && Descriptor.exitOnMouse != u"1")
        return;
    Timer5->stop();
    CloseSaver();
}

bool TForm1::videoPanelEvent(QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    platform::runHandler("videopanelMouseDown", [&] { videopanelMouseDown(); });
    return true;
}
