#pragma once

#include <memory>

#include "platform/wayland/IdleSource.h"

namespace platform {

// Idleness from GNOME's compositor, which offers no idle protocol on the display but the
// org.gnome.Mutter.IdleMonitor interface on the session bus. None when the bus or the
// interface is not there; `error` then says why.
std::unique_ptr<IdleSource> connectMutterIdleSource(int idleMilliseconds, QString& error);

} // namespace platform
