#pragma once

#include <QPointer>
#include <QStringList>
#include <QTimer>

class MusicPlayerPort;

// How a player steps through the music list; every window that plays music
// (saver, slide-show test, Flash, video and 3D tests) owns one, with its own
// media player and music timer.
//
// The window connects its music timer to tick(). A timer that only drives the
// music is handed in and is started and stopped here; a window whose timer
// has other duties too (the mouse watch of the Flash and video tests) passes
// none, and then only the music step is switched on and off: tick() does
// nothing while it is off.
//
// A track that cannot be opened ends the music of the run without a message:
// the step is switched off and nothing is retried until the next start().
class MusicPlaylist {
public:
    MusicPlaylist(MusicPlayerPort& player, QTimer* musicTimer);

    // Plays the first track of `tracks`, when there is one. With `restart`
    // off the list plays once; with it on it starts over after the last track.
    void start(const QStringList& tracks, bool restart);
    // One poll of the music timer: when the track has played to its end, the
    // next one is opened and played.
    void tick();
    // Stops and closes the player and switches the music step off.
    void stop();

    // Index of the track playing (or played last); -1 before the first start.
    int index() const { return index_; }
    // The music step is on: the next tick may change tracks.
    bool isStepping() const { return stepping_; }
    // A track could not be opened: the music is over for this run.
    bool hasFailed() const { return failed_; }

private:
    void playTrack();
    void setStepping(bool on);
    bool isLastTrack() const { return index_ == tracks_.size() - 1; }

    MusicPlayerPort& player_;
    QPointer<QTimer> timer_;
    QStringList tracks_;
    bool restart_ = true;
    int index_ = -1;
    bool stepping_ = false;
    bool failed_ = false;
    bool changingTrack_ = false;
};
