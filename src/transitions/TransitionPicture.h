#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "transitions/FramePacer.h"
#include "transitions/PanZoom.h"

class QFrame;

namespace transitions {
class TransitionRenderer;
}

// What a slide brings beside its picture; each part may be missing.
struct SlideLayers {
    QImage backdrop;     // fills the control around the picture, at the control's device size
    QImage caption;      // laid over the slide in captionCorner (outlinedLabel)
    Qt::Corner captionCorner = Qt::BottomLeftCorner;
    QImage enlarged;     // the picture at move.enlarged(), for pan and zoom
    slides::PanMove move; // starts when the transition that brings the slide ends
};

// A picture that brings each new picture in with a transition. Which
// transition plays is chosen by the selection sequence: loading a picture moves
// EffectSelIndex on by one (wrapping) and plays EffectSelections at that index.
// The animation runs without blocking the window, one frame for each refresh
// of the screen the control is on, on the effect's own clock, and ends exactly
// on the new picture.
class TransitionPicture : public QWidget {
    Q_OBJECT
public:
    enum PictureSizeMode { apsStretch, apsCenterBestFit };

    explicit TransitionPicture(QWidget* parent = nullptr);
    ~TransitionPicture() override;

    // effect number for every row, in row order
    void setEffectSelIndex(int index);
    int effectSelIndex() const { return effectSelIndex_; }
    void setEffectSpeed(int milliseconds) { effectSpeed_ = milliseconds; }
    int effectSpeed() const { return effectSpeed_; }
    void setEffectSize(int size) { effectSize_ = size; }
    int effectSize() const { return effectSize_; }
    void setPictureSize(PictureSizeMode mode);
    PictureSizeMode pictureSize() const { return pictureSize_; }
    void setColor(const QColor& color);
    QColor color() const { return color_; }
    void setTransparent(bool transparent);
    bool transparent() const { return transparent_; }

    // Shows `picture`, brought in from what is shown now; moves the selection
    // index on and returns the effect number played.
    int setPicture(const QImage& picture, SlideLayers layers = {});
    // Shows `picture` at once: no transition, the selection index stays.
    void assignPicture(const QImage& picture);
    void clearPicture();
    const QImage& picture() const { return picture_; }
    int lastEffectNumber() const { return lastEffectNumber_; }
    bool transitionRunning() const { return running_; }
    void finishTransition();
    // The share of the running transition that the frame shown last has reached: 0 at
    // its start; 1 when no transition runs.
    double shownProgress() const { return running_ ? pacer_.progressOf(frameShown_) : 1.0; }

    // What the control shows when no transition runs: colour, backdrop, picture and caption, at
    // the control's size in device pixels (the image carries the device pixel ratio). Under pan
    // and zoom, the frame the move starts from.
    QImage composedFrame() const;
    // The control's size in device pixels: slides are drawn at the screen's own pixels.
    QSize deviceSize() const;
    // The slide has a pan and zoom move; it plays while no transition runs.
    bool slideMoves() const { return layers_.move.moves() && !layers_.enlarged.isNull(); }
    bool panning() const { return !running_ && slideMoves(); }

    // A label laid over every frame, slides and transitions alike (the clock); a null image for none.
    void setOverlay(const QImage& label, Qt::Corner corner);

    // The clock the transitions run on, in milliseconds: a monotonic one unless a test sets its own.
    void setClock(std::function<qint64()> now) { now_ = std::move(now); }
    // Frames a second of the transitions; 0, the default, takes the refresh rate of the
    // control's screen when a transition starts (60 where the screen does not say).
    void setRefreshRate(double framesPerSecond) { refreshRate_ = framesPerSecond; }
    double refreshRate() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect pictureRect(const QSize& pictureSize) const;
    QImage currentFrame() const;
    QImage backingStoreArea(const QPaintEvent& event, QPainter& painter) const;
    void drawFrame(QImage& out) const;
    void drawMovingFrame(QImage& out) const;
    void drawCaption(QImage& out) const;
    QImage wholeFrame();
    void startMove();
    void advance();
    void scheduleNextFrame();
    void invalidate();

    std::vector<int> effectSelections_;
    int effectSelIndex_ = -1;
    int effectSpeed_ = 1500;
    int effectSize_ = 8;
    PictureSizeMode pictureSize_ = apsStretch;
    QColor color_ = Qt::black;
    bool transparent_ = false;
    QImage picture_;
    SlideLayers layers_;
    int lastEffectNumber_ = -1;
    QImage overlay_;
    Qt::Corner overlayCorner_ = Qt::TopRightCorner;

    // The running transition: the two frames it mixes, the number of the frame shown last,
    // and that frame where it is not drawn straight onto the screen's image.
    QImage from_, to_, mixed_;
    bool running_ = false;
    transitions::FramePacer pacer_;
    int frameShown_ = 0;
    double refreshRate_ = 0;
    mutable QImage composed_; // composedFrame(), kept until something it shows changes
    qint64 elapsed() const { return now_() - startedAt_; }

    std::function<qint64()> now_;
    qint64 startedAt_ = 0;
    qint64 moveStartedAt_ = -1; // -1 until the slide's move begins
    qint64 moveElapsed() const;
    QTimer animation_;
    QTimer moving_; // one repaint a refresh while the picture moves
    transitions::TransitionRenderer* renderer_;
};

// The surface a slide show plays on: a black panel named "Panel3" holding the transparent
// picture "im" at the shows' effect speed.
struct SlideSurface {
    QFrame* panel = nullptr;
    TransitionPicture* picture = nullptr;
};
SlideSurface makeSlideSurface(QWidget* parent);
