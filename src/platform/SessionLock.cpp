#include "platform/SessionLock.h"

#include <QGuiApplication>
#include <QProcess>

namespace platform {

// Also where the saver shows through Xwayland on a Wayland desktop: an X11 window there cannot
// keep input from the other windows.
bool desktopLocksTheSession()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
           (QGuiApplication::platformName() == QLatin1String("xcb") && qEnvironmentVariableIsSet("WAYLAND_DISPLAY") &&
            qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"));
}

bool lockSession()
{
    // Started on its own: the saver ends while the locker comes up.
    return QProcess::startDetached(QStringLiteral("loginctl"), {QStringLiteral("lock-session")});
}

} // namespace platform
