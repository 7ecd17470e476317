/*
 * Picks the idle source for a Wayland session, trying the display's own protocols before Mutter's
 * session-bus monitor, and tells a Wayland session by its environment.
 */
#include "platform/wayland/IdleSource.h"

#include "platform/wayland/MutterIdleSource.h"
#include "platform/wayland/WaylandIdleSource.h"

namespace platform {

IdleSourceResult connectIdleSource(int idleMilliseconds)
{
    IdleSourceResult result;
    QString waylandError;
    result.source = connectWaylandIdleSource(idleMilliseconds, waylandError);
    if (result.source)
        return result;
    QString mutterError;
    result.source = connectMutterIdleSource(idleMilliseconds, mutterError);
    // Both reasons are kept, joined by "; ", since each backend failed for its own cause.
    if (!result.source)
        result.error = waylandError + "; " + mutterError;
    return result;
}

bool isWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE").compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

} // namespace platform
