#include "platform/x11/HostWindow.h"

#include <QEvent>
#include <QWindow>

#include <optional>

namespace platform {

HostWindow::HostWindow(WId id, QObject* parent)
    : QObject(parent)
    , watcher_(id)
{
    connect(&watcher_, &HostWindowWatcher::sizeChanged, this, &HostWindow::followSize);
    connect(&watcher_, &HostWindowWatcher::gone, this, &HostWindow::hostGone);
}

HostWindow::~HostWindow()
{
    // The foreign QWindow owns the embedded widget's window as a QObject child; take that
    // window back before the wrapper goes so the widget keeps its own window. Hidden first,
    // or it would flash up as a top-level window.
    if (widget_ && widget_->windowHandle() && widget_->windowHandle()->parent() == host_) {
        widget_->hide();
        widget_->windowHandle()->setParent(nullptr);
    }
    delete host_;
}

bool HostWindow::exists() const
{
    return watcher_.currentSize().has_value();
}

QSize HostWindow::size() const
{
    return watcher_.currentSize().value_or(QSize());
}

bool HostWindow::embed(QWidget* widget)
{
    const std::optional<QSize> hostSize = watcher_.currentSize();
    if (!widget || !hostSize)
        return false;
    if (!host_)
        host_ = QWindow::fromWinId(id());
    widget->winId();
    QWindow* own = widget->windowHandle();
    if (!host_ || !own)
        return false;
    own->setParent(host_);
    if (widget_ != widget)
        widget->installEventFilter(this);
    widget_ = widget;
    watcher_.takeAsKnown(*hostSize);
    fitWidget(*hostSize);
    return true;
}

void HostWindow::followSize(QSize size)
{
    fitWidget(size);
    emit sizeChanged(size);
}

bool HostWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget_ && event->type() == QEvent::WinIdChange)
        QMetaObject::invokeMethod(this, &HostWindow::reembed, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

// The widget's new native window is a top-level one: back into the host, at the host's size.
void HostWindow::reembed()
{
    if (!widget_ || !host_ || !watcher_.watching())
        return;
    QWindow* own = widget_->windowHandle();
    if (!own || own->parent() == host_)
        return;
    const bool shown = widget_->isVisible();
    own->setParent(host_);
    fitWidget(watcher_.knownSize());
    if (shown)
        widget_->show();
}

void HostWindow::fitWidget(QSize size)
{
    if (widget_)
        widget_->setGeometry(0, 0, size.width(), size.height());
}

} // namespace platform
