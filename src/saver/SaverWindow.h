#pragma once

#include <memory>

#include <QPoint>
#include <QWidget>

#include "project/Project.h"
#include "project/SaverDescriptor.h"
#include "saver/CursorWatch.h"
#include "startup/RunContext.h"

class QFrame;
class QTimer;
class MediaPlayer;
class MusicPlaylist;
class SaverPlayer;
class TScreenSaver;
class TransitionPicture;
struct SaverStage;
namespace slideshow {
class SlideSequence;
}

// The window of an installed saver ("s", "p" and the screen-saver managers' modes): it reads the
// descriptor and the project copy from the saver folder, lays out the surface of the saver's
// kind, owns the player, the slide and music timers and the watches, and ends as the
// descriptor's exit flags allow.
class SaverWindow : public QWidget {
    Q_OBJECT
public:
    explicit SaverWindow(const RunContext& context);
    ~SaverWindow() override;

    void start(); // runs the command line's saver mode through ScreenSaver1

    SaverKind kind() const { return Descriptor.kind(); }
    const Project& project() const { return project_; } // the project copy as it plays
    SaverPlayer* player() const { return player_.get(); } // what plays; none for kinds still to come

    void Timer1Timer(); // the slide tick: the player's tick, then its next interval
    void Timer2Timer(); // the music's step

    // The exit inputs (SaverWindowExit.cpp)
    void imMouseMove(QPoint globalPosition);
    void abcPicBtn1MouseDown();
    void FormKeyDown();
    void Timer4Timer(); // the Flash saver's mouse watch
    void Timer5Timer(); // the video saver's mouse watch
    void videopanelMouseDown();
    bool CloseSaver();  // the close request of ScreenSaver1

    TScreenSaver* ScreenSaver1 = nullptr;
    SaverDescriptor Descriptor; // info2.dat as read at start
    bool DescriptorRead = false;
    QPoint LastMousePosition;
    QPoint FlashStartPosition; // the cursor at show
    CursorWatch VideoWatch;

    QFrame* Panel3 = nullptr;        // the slide surface
    TransitionPicture* im = nullptr;
    QFrame* videopanel = nullptr;    // the video surface; video savers only
    QTimer* Timer1 = nullptr;        // slide tick (and the other players' ticks)
    QTimer* Timer2 = nullptr;        // music step
    QTimer* Timer4 = nullptr;        // Flash watch, from the Flash start
    QTimer* Timer5 = nullptr;        // video watch; video savers only
    MediaPlayer* mp2 = nullptr;      // the music
    std::unique_ptr<MusicPlaylist> SaverMusic;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSurfaces();
    void readSaverDescriptor();
    void layOutSurface();
    void prepareVideoSurface();
    void loadProject();
    void showProjectOnPicture();
    SaverStage saverStage() const;
    void scheduleTick(int milliseconds);
    void FormShow();
    void startMusic();
    void startPlayer();
    void videoStarted();
    void startFlashWatch();
    bool saverPictureEvent(QEvent* event);
    bool videoPanelEvent(QEvent* event);

    const RunContext& context_;
    Project project_;
    std::shared_ptr<slideshow::SlideSequence> slides_; // the slide order of every screen
    std::unique_ptr<SaverPlayer> player_;
};
