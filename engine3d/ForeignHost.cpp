#include "ForeignHost.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "startup/ManagerCommandLine.h"

namespace {

xcb_connection_t* connection()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::optional<WId> parsedId(const QString& text)
{
    const std::optional<quintptr> id = parseWindowId(text.trimmed());
    return id ? std::optional<WId>(WId(*id)) : std::nullopt;
}

} // namespace

std::optional<WId> ForeignHost::named(const QStringList& arguments, const QString& managerVariable, QString* problem)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != QLatin1String("--window-id") && arguments[i] != QLatin1String("-window-id"))
            continue;
        const QString value = arguments.value(i + 1);
        const std::optional<WId> id = parsedId(value);
        if (!id)
            *problem = QStringLiteral("%1 names no window: \"%2\"").arg(arguments[i], value);
        return id;
    }
    if (managerVariable.isEmpty())
        return std::nullopt;
    const std::optional<WId> id = parsedId(managerVariable);
    if (!id)
        *problem = QStringLiteral("XSCREENSAVER_WINDOW names no window: \"%1\"").arg(managerVariable);
    return id;
}

ForeignHost::ForeignHost(WId id) : id_(id), window_(QWindow::fromWinId(id))
{
    lastSize_ = size().value_or(QSize());
    pollTimer_.setInterval(kPollMs);
    connect(&pollTimer_, &QTimer::timeout, this, &ForeignHost::poll);
    pollTimer_.start();
    watchStructure();
}

ForeignHost::~ForeignHost()
{
    if (qApp)
        qApp->removeNativeEventFilter(this);
    delete window_;
}

std::optional<QSize> ForeignHost::size() const
{
    xcb_connection_t* x = connection();
    if (!x)
        return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(x, xcb_get_geometry(x, xcb_drawable_t(id_)), &error), &std::free);
    std::free(error);
    if (!geometry)
        return std::nullopt;
    return QSize(geometry->width, geometry->height);
}

// Structure events of the host join what this connection already asks of it, so that the
// server tells at once when it is resized or destroyed.
void ForeignHost::watchStructure()
{
    xcb_connection_t* x = connection();
    if (!x)
        return;
    const auto window = xcb_window_t(id_);
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr), &std::free);
    if (!attributes)
        return;
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);
    qApp->installNativeEventFilter(this);
}

bool ForeignHost::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto window = xcb_window_t(id_);
    const uint8_t type = event->response_type & 0x7f;
    const bool aboutHost =
        (type == XCB_DESTROY_NOTIFY && reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == window) ||
        (type == XCB_CONFIGURE_NOTIFY && reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == window);
    if (aboutHost)
        QMetaObject::invokeMethod(this, &ForeignHost::poll, Qt::QueuedConnection);
    return false;
}

void ForeignHost::poll()
{
    if (!pollTimer_.isActive())
        return; // gone already
    const std::optional<QSize> current = size();
    if (!current) {
        pollTimer_.stop();
        emit gone();
        return;
    }
    if (*current == lastSize_)
        return;
    lastSize_ = *current;
    emit resized(*current);
}
