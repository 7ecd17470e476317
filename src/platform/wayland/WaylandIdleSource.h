#pragma once

#include <memory>

#include "platform/wayland/IdleSource.h"

namespace platform {

// Idleness from the compositor itself, spoken on the Wayland display: ext-idle-notify-v1 where it
// is offered, else the older org_kde_kwin_idle. None when neither is offered or no display
// answers; `error` then says why.
std::unique_ptr<IdleSource> connectWaylandIdleSource(int idleMilliseconds, QString& error);

} // namespace platform
