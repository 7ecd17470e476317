/*
 * Combines a read-only line edit with up and down arrow buttons. The buttons step the text through
 * spin::step within the bounds, and a repeating 400 ms timer pulls an out-of-range number back
 * with spin::corrected.
 */
#include "editor/SpinEdit.h"

#include "project/SpinRule.h"

SpinEdit::SpinEdit(int minimum, int maximum, int increment, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), increment_(increment), edit_(new QLineEdit(this)),
      up_(new QToolButton(this)), down_(new QToolButton(this))
{
    edit_->setReadOnly(true);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    // Holding a button keeps stepping.
    up_->setAutoRepeat(true);
    down_->setAutoRepeat(true);
    // The buttons take no focus, so clicking them leaves focus where it was.
    up_->setFocusPolicy(Qt::NoFocus);
    down_->setFocusPolicy(Qt::NoFocus);
    connect(up_, &QToolButton::clicked, this, &SpinEdit::stepUp);
    connect(down_, &QToolButton::clicked, this, &SpinEdit::stepDown);
    connect(edit_, &QLineEdit::textChanged, this, &SpinEdit::textChanged);
    correction_.setInterval(400);
    connect(&correction_, &QTimer::timeout, this, &SpinEdit::correctOutOfRange);
    correction_.start();
}

void SpinEdit::correctOutOfRange()
{
    if (const std::optional<QString> bound = spin::corrected(text(), minimum_, maximum_))
        setText(*bound);
}

void SpinEdit::stepBy(int direction)
{
    if (const std::optional<QString> next = spin::step(text(), direction, minimum_, maximum_, increment_))
        setText(*next);
}

void SpinEdit::resizeEvent(QResizeEvent*)
{
    const int buttonWidth = 16;
    const int h = height();
    edit_->setGeometry(0, 0, width() - buttonWidth, h);
    up_->setGeometry(width() - buttonWidth, 0, buttonWidth, h / 2);
    // The lower button takes the odd pixel: a height of 21 gives 10 above and 11 below.
    down_->setGeometry(width() - buttonWidth, h / 2, buttonWidth, h - h / 2);
}
