#pragma once

#include <memory>

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "project/Project.h"

class QTimer;
class MediaPlayer;
class MusicPlaylist;
class SlideShowPlayer;
class TestWindowRun;
class TransitionPicture;

// The full-screen slide-show test window: it plays the editor's project with
// its own slide show and music; a mouse move, a click or a key ends it.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    TForm2();
    ~TForm2() override;

    // Shows `project` over the whole screen, starting from the picture the
    // editor shows, and returns when the window has closed.
    void showModal(const Project& project, const QImage& firstPicture);
    // The show that FormShow starts.
    void setShow(const Project& project, const QImage& firstPicture);

    void FormShow();
    void slideTimerTimer(); // the slide tick
    void im2MouseMove(QPoint globalPosition);
    void im2MouseDown();
    void FormKeyDown();
    void FormClose();

    TransitionPicture* im2 = nullptr;
    QTimer* Timer1 = nullptr;     // music
    QTimer* slideTimer = nullptr; // slide tick, at the slide interval
    MediaPlayer* mp = nullptr;
    MusicPlaylist& music();
    SlideShowPlayer& slideShow() { return *slides_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Project project_;
    QImage firstPicture_;
    QPoint lastMousePosition_;
    std::unique_ptr<TestWindowRun> run_;
    std::unique_ptr<SlideShowPlayer> slides_;
};
