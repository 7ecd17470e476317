#pragma once

// The desktop's own lock screen. On a Wayland desktop no program but the compositor's locker
// may hold the keyboard and cover the screen for good, so a saver there never asks for the
// password itself: when its show ends, it hands over to the locker through logind
// (`loginctl lock-session`: kscreenlocker on KDE, GNOME's shield, swaylock behind swayidle's
// lock hook, ...). Under X11 the saver asks for the password itself.
namespace platform {

bool desktopLocksTheSession();

// Asks logind to lock this session. False when loginctl cannot be started.
bool lockSession();

} // namespace platform
