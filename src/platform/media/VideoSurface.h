#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include "platform/media/VideoFrame.h"
#include "platform/media/VideoShape.h"

// The picture of a playing video: a child of the panel the video is shown
// in, covering the display rectangle (without one, the whole panel), black
// until the first frame comes. The video keeps its display shape inside it
// (sample aspect ratio and rotation applied), centred, with black around.
class VideoSurface : public QWidget {
    Q_OBJECT
public:
    explicit VideoSurface(QWidget* panel);

    // An empty rectangle: the whole panel.
    void setDisplayRect(const QRect& rect);
    QRect displayRect() const { return displayRect_; }

    // The shape of the video now open; frames are shown at it. Without a
    // known frame size the frames' own shape counts.
    void setShape(const media::VideoShape& shape);

    // Takes the frame to show next; a frame that is replaced before it was
    // painted is never shown.
    void present(const media::VideoFrame& frame);
    // Back to black, forgetting the frame and the count.
    void clear();

    // Distinct frames painted since the last clear().
    qint64 framesShown() const { return framesShown_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followPanel();
    QRect pictureRect() const;
    bool convertPendingFrame();

    QRect displayRect_;
    media::VideoShape shape_;
    media::VideoFrame pending_;
    bool hasPending_ = false;
    QImage picture_;
    qint64 framesShown_ = 0;
};
