#pragma once

#include <functional>
#include <memory>

#include <QRect>
#include <QSize>
#include <QString>

#include "project/Project.h"
#include "project/SaverKind.h"

class QWidget;
class TransitionPicture;
namespace slideshow {
class SlideSequence;
}

// What plays in a running saver window: the slide show, the Flash movie, the
// video, or the 3D engine handed over to. The window starts and stops it, drives it from its timer,
// tells it its size, and asks it which mouse moves end the saver.
class SaverPlayer {
public:
    virtual ~SaverPlayer() = default;

    virtual void start() = 0;                // the saver window has shown
    virtual void tick() = 0;                 // the window's player timer has run out
    virtual int tickInterval() const = 0;    // milliseconds to the next tick
    virtual void stop() = 0;
    virtual void resize(const QSize& size) = 0;
    // A move of more than this many pixels between two mouse events ends the saver.
    virtual int mouseMoveLimit() const = 0;
    // The saver window has been activated: a player that fills it lays itself out again.
    virtual void windowActivated() {}
};

// Where a player draws: the saver window's surface.
struct SaverStage {
    TransitionPicture* picture = nullptr; // the slide surface
    QWidget* window = nullptr;            // the saver window: a Flash surface fills it; the 3D saver shrinks it
                                          // out of sight while the engine shows the scene, and closes it at the end
    QWidget* videoPanel = nullptr;        // the video surface
    QRect videoRect;                      // where the video is drawn in it
    QString saverFolder;                  // where the saver finds its media (and the 3D engine its files)
    bool preview = false;                 // the window is a preview
    std::function<bool()> confirmEnd;     // asked before the 3D engine may end on input
    std::shared_ptr<slideshow::SlideSequence> slides; // the slide order every screen of the run shares
};

// The player of a kind, set up with the project; none yet for the kinds whose
// players are still to come (their window stays black).
std::unique_ptr<SaverPlayer> makeSaverPlayer(SaverKind kind, const SaverStage& stage, const Project& project);
