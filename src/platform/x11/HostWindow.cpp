#include "platform/x11/HostWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <limits>
#include <memory>

namespace platform {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// The connection Qt itself talks to the X server through; null on any other platform.
xcb_connection_t* x11Connection()
{
    if (!qGuiApp)
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// X resource ids are 29-bit numbers; anything else (0 included) cannot name a window.
bool canBeWindowId(WId id)
{
    return id != 0 && id <= std::numeric_limits<xcb_window_t>::max();
}

} // namespace

HostWindow::HostWindow(WId id, QObject* parent)
    : QObject(parent)
    , id_(id)
{
    if (!x11Connection())
        return;
    lastSize_ = readSize().value_or(QSize());
    pollTimer_.setInterval(pollIntervalMs);
    connect(&pollTimer_, &QTimer::timeout, this, &HostWindow::poll);
    pollTimer_.start();
    watchDestruction();
}

HostWindow::~HostWindow()
{
    if (qApp)
        qApp->removeNativeEventFilter(this);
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
    return readSize().has_value();
}

QSize HostWindow::size() const
{
    return readSize().value_or(QSize());
}

bool HostWindow::embed(QWidget* widget)
{
    const std::optional<QSize> hostSize = readSize();
    if (!widget || !hostSize)
        return false;
    if (!host_)
        host_ = QWindow::fromWinId(id_);
    widget->winId();
    QWindow* own = widget->windowHandle();
    if (!host_ || !own)
        return false;
    own->setParent(host_);
    if (widget_ != widget)
        widget->installEventFilter(this);
    widget_ = widget;
    lastSize_ = *hostSize;
    fitWidget(*hostSize);
    return true;
}

// Both requests go out before either reply is awaited: one round trip. The attributes ask
// only whether the id is a window at all (a pixmap id has a geometry too).
std::optional<QSize> HostWindow::readSize() const
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || !canBeWindowId(id_))
        return std::nullopt;
    const auto window = static_cast<xcb_window_t>(id_);
    const auto attributesCookie = xcb_get_window_attributes(connection, window);
    const auto geometryCookie = xcb_get_geometry(connection, window);

    xcb_generic_error_t* attributesError = nullptr;
    xcb_generic_error_t* geometryError = nullptr;
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesCookie, &attributesError));
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, &geometryError));
    std::free(attributesError);
    std::free(geometryError);
    if (!attributes || !geometry)
        return std::nullopt;
    return QSize(geometry->width, geometry->height);
}

// Adds structure events of the host to what this connection already asks of it, so that the
// server tells when the host is destroyed.
void HostWindow::watchDestruction()
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || !canBeWindowId(id_))
        return;
    const auto window = static_cast<xcb_window_t>(id_);
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes)
        return;
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    qApp->installNativeEventFilter(this);
}

bool HostWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !pollTimer_.isActive())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
        reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == static_cast<xcb_window_t>(id_))
        QMetaObject::invokeMethod(this, &HostWindow::poll, Qt::QueuedConnection);
    return false;
}

void HostWindow::poll()
{
    if (!pollTimer_.isActive())
        return; // already gone

    const std::optional<QSize> current = readSize();
    if (!current) {
        pollTimer_.stop();
        emit hostGone();
        return;
    }
    if (*current == lastSize_)
        return;
    lastSize_ = *current;
    fitWidget(*current);
    emit sizeChanged(*current);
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
    if (!widget_ || !host_ || !pollTimer_.isActive())
        return;
    QWindow* own = widget_->windowHandle();
    if (!own || own->parent() == host_)
        return;
    const bool shown = widget_->isVisible();
    own->setParent(host_);
    fitWidget(lastSize_);
    if (shown)
        widget_->show();
}

void HostWindow::fitWidget(QSize size)
{
    if (widget_)
        widget_->setGeometry(0, 0, size.width(), size.height());
}

} // namespace platform
