#include "transitions/TransitionPicture.h"

#include <QElapsedTimer>
#include <QPainter>

#include "transitions/EffectTable.h"
#include "transitions/TransitionRenderer.h"

TransitionPicture::TransitionPicture(QWidget* parent)
    : QWidget(parent), renderer_(new transitions::TransitionRenderer)
{
    for (const effects::EffectRow& row : effects::rows())
        effectSelections_.push_back(row.effectNumber);
    setAttribute(Qt::WA_OpaquePaintEvent);
    animation_.setTimerType(Qt::PreciseTimer);
    animation_.setInterval(8); // repaints are paced by the display; this only asks often enough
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
        animation_.start();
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
    from_ = to_ = mixed_ = QImage();
    update();
}

void TransitionPicture::advance()
{
    if (elapsed() >= effectSpeed_)
        finishTransition();
    else
        update();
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
    if (!mixed_.isNull())
        return mixed_;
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
    if (animation_.isActive() && from_.size() == to_.size()) {
        const double progress = effectSpeed_ > 0 ? double(elapsed()) / effectSpeed_ : 1.0;
        if (renderer_->render(lastEffectNumber_, from_, to_, progress, effectSize_, mixed_)) {
            painter.drawImage(0, 0, mixed_);
            return;
        }
    }
    painter.drawImage(0, 0, composedFrame());
}
