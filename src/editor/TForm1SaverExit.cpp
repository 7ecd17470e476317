// What ends a running saver: the mouse and key inputs its descriptor allows.
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/HandlerGuard.h"
#include "saver/TScreenSaver.h"
#include "transitions/TransitionPicture.h"
#include "editor/TForm1.h"
#include "saver/ExitRules.h"
#include "saver/players/SaverPlayer.h"

namespace {

bool ends(const QString& flag) { return flag == u"1"; }

} // namespace

// Only the full-screen saver ends on input; a preview is ended by its host, and a show in a
// screen-saver manager's window by the manager.
// A saver whose descriptor could not be read ends on any input.
void TForm1::imMouseMove(QPoint globalPosition)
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

void TForm1::abcPicBtn1MouseDown()
{
    if (!context_.launch.endsOnInput())
        return;
    if (!DescriptorRead || ends(Descriptor.exitOnMouse))
        CloseSaver();
}

void TForm1::FormKeyDown()
{
    if (!context_.launch.endsOnInput())
        return;
    if (!DescriptorRead || ends(Descriptor.exitOnKey))
        CloseSaver();
}

bool TForm1::CloseSaver() { return ScreenSaver1->CloseSaver(); }

void TForm1::keyPressEvent(QKeyEvent* event)
{
    if (context_.launch.saverWindow())
        platform::runHandler("FormKeyDown", [&] { FormKeyDown(); });
    else
        QWidget::keyPressEvent(event);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (context_.launch.saverWindow()) {
        Panel3->setGeometry(rect());
        if (player_)
            player_->resize(Panel3->size());
        else
            im->setGeometry(Panel3->rect());
    }
}

bool TForm1::saverPictureEvent(QEvent* event)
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
