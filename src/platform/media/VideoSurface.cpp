#include "platform/media/VideoSurface.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/media/VideoFrameImage.h"

VideoSurface::VideoSurface(QWidget* panel) : QWidget(panel)
{
    setObjectName(QStringLiteral("videoSurface"));
    // Every pixel is painted on every frame; nothing needs to be drawn below.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Clicks and the cursor belong to the panel, whose handlers watch them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    panel->installEventFilter(this);
    followPanel();
}

void VideoSurface::setDisplayRect(const QRect& rect)
{
    displayRect_ = rect.normalized();
    followPanel();
    update();
}

void VideoSurface::setShape(const media::VideoShape& shape)
{
    shape_ = shape;
    update();
}

void VideoSurface::present(const media::VideoFrame& frame)
{
    pending_ = frame;
    hasPending_ = true;
    // Drawn at once rather than at the next turn of the event loop: under
    // load, a frame waiting there is often replaced by the next one.
    if (isVisible())
        repaint();
}

void VideoSurface::clear()
{
    pending_ = media::VideoFrame();
    hasPending_ = false;
    picture_ = QImage();
    framesShown_ = 0;
    update();
}

void VideoSurface::followPanel()
{
    setGeometry(displayRect_.isEmpty() ? parentWidget()->rect() : displayRect_);
}

bool VideoSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && displayRect_.isEmpty())
        followPanel();
    return QWidget::eventFilter(watched, event);
}

// Where the picture goes inside the surface: the largest centred area of
// the video's display shape.
QRect VideoSurface::pictureRect() const
{
    if (picture_.isNull())
        return rect();
    media::VideoShape shown = shape_;
    if (shown.frameSize.isEmpty())
        shown.frameSize = picture_.size();
    return media::fittedRect(shown.displaySize(), rect());
}

bool VideoSurface::convertPendingFrame()
{
    if (!hasPending_)
        return false;
    hasPending_ = false;
    const bool converted = media::videoFrameToImage(pending_, picture_);
    pending_ = media::VideoFrame(); // hands the decoder its buffer back
    return converted;
}

void VideoSurface::paintEvent(QPaintEvent* event)
{
    if (convertPendingFrame())
        ++framesShown_;
    QPainter painter(this);
    const QRect target = pictureRect();
    if (picture_.isNull() || target != rect()) {
        QRegion around(event->rect());
        if (!picture_.isNull())
            around -= target;
        for (const QRect& part : around)
            painter.fillRect(part, Qt::black);
    }
    if (picture_.isNull())
        return;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (shape_.rotation != 0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(media::frameToTarget(picture_.size(), shape_.rotation, target));
        painter.drawImage(0, 0, picture_);
        return;
    }
    if (target.size() == picture_.size()) {
        painter.drawImage(target.topLeft(), picture_);
        return;
    }
    // Smoothing costs little when shrinking and much when enlarging to a
    // full screen, where single pixels are hardly seen.
    const bool shrinking = target.width() < picture_.width();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, shrinking);
    painter.drawImage(target, picture_);
}
