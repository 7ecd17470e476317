/*
 * Plays one video file through a MediaPlayer drawn into the given panel. setVideo only records the
 * path and the restart choice, start opens and plays it, tick restarts it at its end, and stop
 * closes it. The player is the panel's child, held through a QPointer so the destructor copes with
 * it being deleted first.
 */
#include "saver/players/VideoPlayer.h"

#include <QWidget>

#include "platform/media/MediaPlayer.h"
#include "saver/CursorWatch.h"

VideoPlayer::VideoPlayer(QWidget& panel, const QRect& displayRect)
    : panel_(panel), displayRect_(displayRect), mpl_(new MediaPlayer(&panel))
{
    mpl_->setObjectName("mpl");
}

VideoPlayer::~VideoPlayer()
{
    if (mpl_)
        mpl_->close();
    delete mpl_;
}

void VideoPlayer::setVideo(const QString& path, bool restartWhenFinished)
{
    path_ = path;
    restart_ = restartWhenFinished;
}

void VideoPlayer::start()
{
    mpl_->setDisplay(&panel_);
    mpl_->open(path_);
    mpl_->setDisplayRect(displayRect_);
    mpl_->play();
}

bool VideoPlayer::finished() const
{
    // A length of 0 counts as not finished, so a video whose length is not yet known is not
    // restarted.
    return mpl_->isOpen() && mpl_->length() > 0 && mpl_->position() >= mpl_->length();
}

void VideoPlayer::tick()
{
    if (restart_ && finished())
        mpl_->play(); // from the end, play starts at the beginning
}

// Also ends an opening still under way, so a window closed meanwhile plays nothing.
void VideoPlayer::stop()
{
    if (mpl_->isOpen())
        mpl_->stop();
    mpl_->close();
}

void VideoPlayer::resize(const QSize& size) { panel_.setGeometry(QRect(QPoint(), size)); }

int VideoPlayer::mouseMoveLimit() const { return exitrules::WatchMoveLimit; }

QRect saverVideoRect(bool preview, const QSize& screenSize)
{
    return preview ? QRect(0, 0, 154, 113) : QRect(QPoint(0, 0), screenSize);
}
