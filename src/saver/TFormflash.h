#pragma once

#include <memory>

#include <QPoint>
#include <QWidget>

#include "project/Project.h"

class QTimer;
class MediaPlayer;
class MusicPlaylist;
class TestWindowRun;
class FlashSaverPlayer;
namespace platform {
class FlashPlayer;
}

// The full-screen Flash test window: it plays the editor's movie with the project's Flash
// options and its music; the cursor moved 16 pixels from where it was at show, or a key,
// stops the movie and ends it.
class TFormflash : public QWidget {
    Q_OBJECT
public:
    TFormflash();
    ~TFormflash() override;

    // Shows `project`'s movie over the whole screen and returns when the window has closed.
    void showModal(const Project& project);
    void setShow(const Project& project); // the show that FormShow starts

    void FormShow();
    void Timer1Timer(); // mouse watch and music, every 20 ms
    void FormKeyDown();
    void FormClose();

    platform::FlashPlayer& sf();
    QTimer* Timer1 = nullptr;
    MediaPlayer* mp = nullptr;
    MusicPlaylist& music();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Project project_;
    QPoint startPosition_;
    std::unique_ptr<TestWindowRun> run_;
    std::unique_ptr<FlashSaverPlayer> movie_;
};
