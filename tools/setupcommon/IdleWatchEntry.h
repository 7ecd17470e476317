#pragma once

#include <QByteArray>
#include <QString>

// The XDG autostart entry through which the desktop starts an installed saver's idle watcher at
// login: the screensaver of a Wayland session. Every installed saver brings one; the first
// watcher of a user runs and the others end at once, and in an X11 session each ends at once.
namespace setup {

// "lumarq-‹plain name›-idle.desktop"
QString idleWatchEntryName(const QString& title);

// `command` is a plain path (no quoting needed): the saver's command link.
QByteArray idleWatchEntry(const QString& title, const QString& command);

} // namespace setup
