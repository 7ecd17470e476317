/*
 * Hands out the xcb connection of Qt's X11 native interface, or null without a QGuiApplication or
 * away from X11.
 */
#include "platform/x11/XcbConnection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

namespace platform {

xcb_connection_t* x11Connection()
{
    if (!qGuiApp)
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace platform
