// The Flash saver's mouse watch: the cursor polled against its position at show.
#include <QCursor>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "platform/flash/FlashPlayer.h"
#include "editor/TForm1.h"
#include "saver/ExitRules.h"
#include "saver/players/SaverPlayer.h"

namespace {

constexpr int kWatchIntervalMs = 20;

} // namespace

void TForm1::startFlashWatch()
{
    prevflash->hide();
    FlashStartPosition = QCursor::pos();
    if (!Timer4) {
        Timer4 = new QTimer(this);
        Timer4->setObjectName("Timer4");
        Timer4->setInterval(kWatchIntervalMs);
        platform::onSignal(Timer4, &QTimer::timeout, this, "Timer4Timer", &TForm1::Timer4Timer);
    }
    Timer4->start();
}

// Only a full-screen saver that ends on the mouse is watched. The movie is stopped before the
// close request; when the request is refused the movie stays stopped and the watch measures
// from where the cursor is now, so that it asks again only when the mouse moves on.
void TForm1::Timer4Timer()
{
    if (!context_.launch.endsOnInput() || !player_)
        return;
    if (DescriptorRead && Descriptor.exitOnMouse != u"1")
        return;
    const QPoint now = QCursor::pos();
    if (!exitrules::movedBeyond(FlashStartPosition, now, exitrules::WatchMoveLimit))
        return;
    player_->stop();
    if (!CloseSaver())
        FlashStartPosition = QCursor::pos();
}
