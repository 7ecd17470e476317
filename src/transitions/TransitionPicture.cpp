#include "transitions/TransitionPicture.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include "transitions/EffectTable.h"
#include "transitions/TransitionRenderer.h"

TransitionPicture::TransitionPicture(QWidget* parent)
    : QWidget(parent), renderer_(new transitions::TransitionRenderer)
{
    for (const effects::EffectRow& row : effects::rows())
        effectSelections_.push_back(row.effectNumber);
    setAttribute(Qt::WA_OpaquePaintEvent);
    animation_.setTimerType(Qt::PreciseTimer);
    animation_.setSingleShot(true); // set afresh for each frame, at the moment it falls due
    renderer_->setRowThreads(QThread::idealThreadCount()); // only frames larger than 1440p are split
    connect(&animation_, &QTimer::timeout, this, &TransitionPicture::advance);
    now_ = [] {
        static QElapsedTimer monotonic = [] { QElapsedTimer t; t.start(); return t; }();
        return monotonic.elapsed();
    };
}

TransitionPicture::~TransitionPicture() { delete renderer_; }

void TransitionPicture::setEffectSelIndex(int index)
{
    effectSelIndex_ = (index < -1 || index >= effects::RowCount) ? -1 : index;
}

void TransitionPicture::setPictureSize(PictureSizeMode mode)
{
    pictureSize_ = mode;
    invalidate();
}

void TransitionPicture::setColor(const QColor& color)
{
    color_ = color;
    invalidate();
}

void TransitionPicture::invalidate()
{
    composed_ = QImage();
    update();
}

void TransitionPicture::setTransparent(bool transparent)
{
    transparent_ = transparent;
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

int TransitionPicture::setPicture(const QImage& picture)
{
    effectSelIndex_ = effects::nextSelectionIndex(effectSelIndex_);
    const auto index = static_cast<size_t>(effectSelIndex_);
    lastEffectNumber_ = index < effectSelections_.size() ? effectSelections_[index] : effects::NoneEffectNumber;

    from_ = currentFrame();
    picture_ = picture;
    composed_ = QImage();
    setTransparent(false);
    to_ = composedFrame();
    if (effectSpeed_ > 0 && lastEffectNumber_ != effects::NoneEffectNumber && !to_.isNull()) {
        startedAt_ = now_();
        pacer_ = transitions::FramePacer(effectSpeed_, refreshRate());
        frameShown_ = 0;
        mixed_ = QImage();
        running_ = true;
        scheduleNextFrame();
    } else {
        finishTransition();
    }
    update();
    return lastEffectNumber_;
}

void TransitionPicture::assignPicture(const QImage& picture)
{
    finishTransition();
    picture_ = picture;
    invalidate();
}

void TransitionPicture::clearPicture()
{
    finishTransition();
    picture_ = QImage();
    invalidate();
}

void TransitionPicture::finishTransition()
{
    animation_.stop();
    running_ = false;
    from_ = to_ = mixed_ = QImage();
    update();
}

double TransitionPicture::refreshRate() const
{
    if (refreshRate_ > 0)
        return refreshRate_;
    const QScreen* shownOn = screen();
    return shownOn && shownOn->refreshRate() > 0 ? shownOn->refreshRate() : transitions::UnknownRefreshRate;
}

// The frame due on the effect's clock, if it is not shown yet; a frame that
// comes late skips to where the clock stands.
void TransitionPicture::advance()
{
    const int due = pacer_.frameDueAt(elapsed());
    if (due >= pacer_.frameCount() || from_.size() != to_.size()) {
        finishTransition(); // the last frame is the new picture itself
        return;
    }
    if (due > frameShown_) {
        if (!renderer_->render(lastEffectNumber_, from_, to_, pacer_.progressOf(due), effectSize_, mixed_)) {
            finishTransition();
            return;
        }
        frameShown_ = due;
        update();
    }
    scheduleNextFrame();
}

void TransitionPicture::scheduleNextFrame()
{
    const qint64 wait = pacer_.dueTimeOf(frameShown_ + 1) - elapsed();
    animation_.start(static_cast<int>(std::clamp<qint64>(wait, 0, effectSpeed_)));
}

QRect TransitionPicture::pictureRect(const QSize& size) const
{
    if (pictureSize_ == apsStretch || size.isEmpty())
        return rect();
    QSize fitted = size;
    if (fitted.width() > width() || fitted.height() > height())
        fitted.scale(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

QImage TransitionPicture::composedFrame() const
{
    if (width() <= 0 || height() <= 0)
        return {};
    if (composed_.size() == size())
        return composed_;
    QImage frame(size(), QImage::Format_RGB32);
    {
        QPainter painter(&frame);
        painter.fillRect(frame.rect(), color_.alpha() == 0 ? QColor(Qt::black) : color_);
        if (!picture_.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(pictureRect(picture_.size()), picture_);
        }
    }
    composed_ = frame;
    return frame;
}

// What is on screen now, as the start of the next transition.
QImage TransitionPicture::currentFrame() const
{
    if (running_)
        return mixed_.isNull() ? from_ : mixed_;
    if (transparent_) {
        QImage black(size(), QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }
    return composedFrame();
}

void TransitionPicture::resizeEvent(QResizeEvent*)
{
    finishTransition();
    composed_ = QImage();
}

void TransitionPicture::paintEvent(QPaintEvent*)
{
    if (transparent_)
        return;
    QPainter painter(this);
    if (running_) // the frame shown last; a repaint between frames draws nothing new
        painter.drawImage(0, 0, mixed_.isNull() ? from_ : mixed_);
    else
        painter.drawImage(0, 0, composedFrame());
}
