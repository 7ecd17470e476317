#pragma once

#include <memory>

#include <QWidget>

#include "project/Project.h"
#include "saver/CursorWatch.h"

class QFrame;
class QTimer;
class MediaPlayer;
class MusicPlaylist;
class TestWindowRun;
class VideoPlayer;

// The full-screen video test window: it plays the editor's video with the
// music list; a cursor 16 pixels away from where it was at show, a click on
// the video or any key ends it. It never asks for a password.
class Tvideoform : public QWidget {
    Q_OBJECT
public:
    Tvideoform();
    ~Tvideoform() override;

    // Plays `project` over the whole screen and returns when the window has closed.
    void showModal(const Project& project);
    void setProject(const Project& project); // what FormShow plays

    void FormShow();
    void Timer1Timer(); // mouse watch, music and the video's restart
    void FormKeyDown();
    void Panel1MouseDown();
    void FormClose();

    QFrame* Panel1 = nullptr; // the black video panel
    QTimer* Timer1 = nullptr;
    MediaPlayer* mp = nullptr; // the music
    VideoPlayer& video() { return *video_; }
    MusicPlaylist& music();
    CursorWatch& watch() { return watch_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void endTest();

    Project project_;
    CursorWatch watch_;
    std::unique_ptr<VideoPlayer> video_;
    std::unique_ptr<TestWindowRun> run_;
};
