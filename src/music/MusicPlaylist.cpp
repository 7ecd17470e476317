#include "music/MusicPlaylist.h"

#include "platform/HandlerGuard.h"
#include "platform/media/MusicPlayerPort.h"

MusicPlaylist::MusicPlaylist(MusicPlayerPort& player, QTimer* musicTimer) : player_(player), timer_(musicTimer) {}

void MusicPlaylist::start(const QStringList& tracks, bool restart)
{
    tracks_ = tracks;
    restart_ = restart;
    failed_ = false;
    if (tracks_.isEmpty())
        return;
    index_ = 0;
    setStepping(restart_ || !isLastTrack()); // a single track without restart plays once
    playTrack();
}

void MusicPlaylist::tick()
{
    // Opening a track waits for it to load while events go on; a tick that
    // falls due meanwhile would see the half-open player as finished.
    if (!stepping_ || changingTrack_ || tracks_.isEmpty())
        return;
    if (player_.position() < player_.length())
        return;
    if (isLastTrack())
        index_ = -1;
    ++index_;
    if (isLastTrack() && !restart_)
        setStepping(false);
    playTrack();
}

void MusicPlaylist::stop()
{
    setStepping(false);
    player_.stop();
    player_.close();
}

void MusicPlaylist::playTrack()
{
    changingTrack_ = true;
    const bool played = platform::runHandler("music", [this] {
        player_.open(tracks_.at(index_));
        player_.play();
    });
    changingTrack_ = false;
    if (!played) {
        failed_ = true;
        setStepping(false);
        player_.close();
    }
}

void MusicPlaylist::setStepping(bool on)
{
    stepping_ = on;
    if (!timer_)
        return;
    if (on)
        timer_->start();
    else
        timer_->stop();
}
