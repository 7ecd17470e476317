#pragma once

#include <QString>

// The user's screensaver on Wayland desktops, where no screen-saver manager runs and the idle
// watcher starts the show itself. Both values live in saver.conf beside ScreenSaveUsePassword.
namespace platform {

constexpr int DefaultWaylandIdleSeconds = 600;
constexpr int LongestWaylandIdleSeconds = 24 * 60 * 60;

// How long the session stays idle before the show starts (WaylandIdleSeconds). A value that is
// missing, not a whole number or out of 1 second to a day reads as the default.
int waylandIdleSeconds();
void setWaylandIdleSeconds(int seconds);

// The program of the saver the watcher starts (WaylandSaver); empty when the user has not chosen.
QString waylandSaver();
void setWaylandSaver(const QString& program);

} // namespace platform
