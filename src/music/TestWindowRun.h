#pragma once

#include <functional>
#include <memory>

class QRect;
class QTimer;
class QWidget;
class MediaPlayer;
class MusicPlaylist;
struct Project;

// What the test windows (slide show, Flash, video, 3D) share: their music, played by the
// window's own media player `mp` through a playlist, and the modal run over the whole screen
// that returns once the window has closed.
class TestWindowRun {
public:
    // `musicTimer` only drives the music; none when the window's timer has other duties too.
    TestWindowRun(QWidget& window, QTimer* musicTimer);
    ~TestWindowRun();

    MediaPlayer* mp() const { return mp_; }
    MusicPlaylist& music() { return *music_; }
    void startMusic(const Project& project);

    // Shows the window over `geometry` above the program's other windows, runs `formShow`, and
    // returns once the window has closed.
    void runFullScreen(const QRect& geometry, const std::function<void()>& formShow);

private:
    QWidget& window_;
    MediaPlayer* mp_;
    std::unique_ptr<MusicPlaylist> music_;
};
