#pragma once

#include <memory>

#include <QPoint>
#include <QWidget>

#include "app/RunContext.h"

class QTimer;
class MediaPlayer;
class MusicPlaylist;
class TransitionPicture;

// The full-screen slide-show test window. Its slides come from the main
// window's slide tick; a mouse move, a click or a key ends it.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(const ProgramWindows& windows);
    ~TForm2() override;

    // Shows the window over the whole screen and returns when it has closed.
    void showModal();

    void FormShow();
    void im2MouseMove(QPoint globalPosition);
    void im2MouseDown();
    void FormKeyDown();
    void FormClose();

    TransitionPicture* im2 = nullptr;
    QTimer* Timer1 = nullptr; // music
    MediaPlayer* mp = nullptr;
    MusicPlaylist& music() { return *music_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    const ProgramWindows& windows_;
    QPoint lastMousePosition_;
    std::unique_ptr<MusicPlaylist> music_;
};
