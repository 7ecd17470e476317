#pragma once

#include <QString>

namespace platform {

// Whether a top-level window titled exactly `title` exists on the display, whatever program
// shows it and whatever its class. Top-level windows are the children of the root window,
// and, under a window manager that reparents them, the children of those frames. Always false
// away from X11.
bool topLevelWindowTitled(const QString& title);

// Whether a child of window `parent` is titled exactly `title`. Always false away from X11.
bool childWindowTitled(quintptr parent, const QString& title);

} // namespace platform
