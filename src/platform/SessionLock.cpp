#include "platform/SessionLock.h"

#include <QGuiApplication>
#include <QProcess>

namespace platform {

bool desktopLocksTheSession() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

bool lockSession()
{
    // Started on its own: the saver ends while the locker comes up.
    return QProcess::startDetached(QStringLiteral("loginctl"), {QStringLiteral("lock-session")});
}

} // namespace platform
