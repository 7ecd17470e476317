#pragma once

#include <functional>
#include <memory>

#include <QSize>
#include <QString>

#include "project/Project.h"
#include "project/SaverKind.h"

class QWidget;
class TransitionPicture;

// What plays in a running saver window: the slide show, and later the Flash,
// video and 3D players. The window starts and stops it, drives it from its timer,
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
};

// Where a player draws: the saver window's surface.
struct SaverStage {
    TransitionPicture* picture = nullptr; // the slide surface
    // The 3D saver's: the window it shrinks out of sight while the engine shows the scene and
    // closes when the engine has ended, the folder of the engine and its files, whether the
    // window is a preview, and the question asked before the engine may end on input.
    QWidget* window = nullptr;
    QString saverFolder;
    bool preview = false;
    std::function<bool()> confirmEnd;
};

// The player of a kind, set up with the project; none yet for the kinds whose
// players are still to come (their window stays black).
std::unique_ptr<SaverPlayer> makeSaverPlayer(SaverKind kind, const SaverStage& stage, const Project& project);
