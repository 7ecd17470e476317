#include "platform/x11/HostWindowWatcher.h"

#include <QCoreApplication>

#include <limits>

#include "platform/x11/XcbConnection.h"

namespace platform {

namespace {

// X resource ids are 29-bit numbers; anything else (0 included) cannot name a window.
bool canBeWindowId(WId id)
{
    return id != 0 && id <= std::numeric_limits<xcb_window_t>::max();
}

} // namespace

HostWindowWatcher::HostWindowWatcher(WId id, QObject* parent)
    : QObject(parent)
    , id_(id)
{
    if (!x11Connection())
        return;
    knownSize_ = currentSize().value_or(QSize());
    pollTimer_.setInterval(pollIntervalMs);
    connect(&pollTimer_, &QTimer::timeout, this, &HostWindowWatcher::poll);
    pollTimer_.start();
    selectStructureEvents();
}

HostWindowWatcher::~HostWindowWatcher()
{
    if (qApp)
        qApp->removeNativeEventFilter(this);
}

// Both requests go out before either reply is awaited: one round trip. The attributes ask
// only whether the id is a window at all (a pixmap id has a geometry too).
std::optional<QSize> HostWindowWatcher::currentSize() const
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

// Adds structure events of the window to what this connection already asks of it, so that the
// server tells when the window is resized or destroyed.
void HostWindowWatcher::selectStructureEvents()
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

bool HostWindowWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !watching())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto window = static_cast<xcb_window_t>(id_);
    const uint8_t type = event->response_type & 0x7f;
    const bool aboutWindow =
        (type == XCB_DESTROY_NOTIFY && reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == window) ||
        (type == XCB_CONFIGURE_NOTIFY && reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == window);
    if (aboutWindow)
        QMetaObject::invokeMethod(this, &HostWindowWatcher::poll, Qt::QueuedConnection);
    return false;
}

void HostWindowWatcher::poll()
{
    if (!watching())
        return; // gone already

    const std::optional<QSize> current = currentSize();
    if (!current) {
        pollTimer_.stop();
        emit gone();
        return;
    }
    if (*current == knownSize_)
        return;
    knownSize_ = *current;
    emit sizeChanged(*current);
}

} // namespace platform
