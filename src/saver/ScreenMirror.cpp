/*
 * A frameless top-level window repaints whenever the source or any child it had at construction
 * paints, grabbing the source into a pixmap and drawing it centred and scaled on black. A static
 * flag shared by all mirrors keeps the repaints caused by a mirror's own grab from scheduling
 * further updates.
 */
#include "saver/ScreenMirror.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>

ScreenMirror::ScreenMirror(QWidget* source)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), source_(source)
{
    setAttribute(Qt::WA_QuitOnClose, false); // the program ends with the saver window
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::BlankCursor);
    // A child repaints on its own (a transition does): every part of the source is watched.
    if (!source_)
        return;
    source_->installEventFilter(this);
    for (QWidget* part : source_->findChildren<QWidget*>())
        part->installEventFilter(this);
}

bool ScreenMirror::eventFilter(QObject* watched, QEvent* event)
{
    // update only schedules a repaint, so many source paints within one frame collapse into one
    // mirror paint.
    if (event->type() == QEvent::Paint && !rendering_ && watched->isWidgetType())
        update();
    return QWidget::eventFilter(watched, event);
}

void ScreenMirror::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // A deleted source (QPointer turns null) or one of zero size leaves the window plain black.
    if (!source_ || source_->size().isEmpty())
        return;
    rendering_ = true;
    const QPixmap shown = source_->grab();
    rendering_ = false;
    const QSize fitted = source_->size().scaled(size(), Qt::KeepAspectRatio);
    // Example: a 1920x1080 source on a 1280x1024 mirror fits to 1280x720, placed at x 0, y 152.
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, shown);
}
