/*
 * Keeps the state of a transition picture: a selection list of effect numbers seeded from the
 * effect table in row order, an index that setPicture advances through
 * effects::nextSelectionIndex, and painting that fills the background colour and draws the image
 * stretched or centred. The effect speed and size are only stored; paintEvent itself draws the new
 * image directly.
 */
#include "platform/TransitionPicture.h"

#include <QPainter>

#include "editing/EffectTable.h"

TransitionPicture::TransitionPicture(QWidget* parent) : QWidget(parent)
{
    for (const effects::EffectRow& row : effects::rows())
        effectSelections_.push_back(row.effectNumber);
}

void TransitionPicture::setEffectSelIndex(int index)
{
    // Out-of-range values fall back to -1, the state before any picture; for example, RowCount
    // itself becomes -1.
    effectSelIndex_ = (index < -1 || index >= effects::RowCount) ? -1 : index;
}

void TransitionPicture::setPictureSize(PictureSizeMode mode)
{
    pictureSize_ = mode;
    update();
}

void TransitionPicture::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void TransitionPicture::setTransparent(bool transparent)
{
    transparent_ = transparent;
    update();
}

int TransitionPicture::setPicture(const QImage& picture)
{
    effectSelIndex_ = effects::nextSelectionIndex(effectSelIndex_);
    // The index can be -1, or can lie beyond a list replaced through setEffectSelections. Cast to
    // size_t, -1 becomes huge and also fails the bounds check, which gives NoneEffectNumber.
    const auto index = static_cast<size_t>(effectSelIndex_);
    lastEffectNumber_ = index < effectSelections_.size() ? effectSelections_[index] : effects::NoneEffectNumber;
    picture_ = picture;
    // A new picture always makes the widget opaque again.
    transparent_ = false;
    update();
    return lastEffectNumber_;
}

void TransitionPicture::clearPicture()
{
    picture_ = QImage();
    update();
}

QRect TransitionPicture::pictureRect(const QSize& size) const
{
    if (pictureSize_ == apsStretch || size.isEmpty())
        return rect();
    QSize fitted = size;
    // Only pictures larger than the widget shrink; smaller ones keep their size, so a 100x50
    // picture in a 400x300 widget sits at (150,125).
    if (fitted.width() > width() || fitted.height() > height())
        fitted.scale(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void TransitionPicture::paintEvent(QPaintEvent*)
{
    // Transparent draws nothing at all, not even the background colour.
    if (transparent_)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    if (!picture_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(pictureRect(picture_.size()), picture_);
    }
}
