// Trying a music file on the music page of the editor window.
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "platform/media/MediaPlayer.h"
#include "editor/TForm1.h"

void TForm1::SeSkinButton39Click()
{
    if (mu->count() == 0 || mu->currentRow() < 0)
        return;
    mpan->show();
    mprogress->setValue(0);
    vid->close();
    const QString path = mu->currentItem()->text();
    vid->open(path);
    vid->play();
    mlab->setText(QFileInfo(path).fileName());
    slab->setText(QStringLiteral("Track length: ") + QString::number(vid->length()));
    Timer6->start();
}

void TForm1::SeSkinButton38Click()
{
    if (mu->count() == 0 || mu->currentRow() < 0)
        return;
    stopMusicTest();
}

void TForm1::stopMusicTest()
{
    vid->close();
    Timer6->stop();
    mpan->hide();
}

// Runs on after the end of the track, until the music is stopped.
void TForm1::Timer6Timer()
{
    const qint64 length = vid->isOpen() ? vid->length() : 0;
    mprogress->setMaximum(int(std::min<qint64>(length, INT_MAX)));
    mprogress->setValue(int(std::min<qint64>(vid->isOpen() ? vid->position() : 0, INT_MAX)));
}
