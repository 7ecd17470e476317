/*
 * Builds the file name and the content of a saver's idle-watch autostart entry.
 */
#include "IdleWatchEntry.h"

#include "SaverNames.h"

namespace setup {

QString idleWatchEntryName(const QString& title) { return QStringLiteral("lumarq-") + plainSaverName(title) + "-idle.desktop"; }

QByteArray idleWatchEntry(const QString& title, const QString& command)
{
    QString name = title;
    // The name is forced onto one line and its backslashes are doubled, as desktop entry values
    // escape them.
    name.replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\\', QStringLiteral("\\\\"));
    const QByteArray path = command.toUtf8();
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + name.trimmed().toUtf8() + " (screensaver on Wayland)\n"
           "Comment=Starts the screensaver when the session is idle\n"
           "TryExec=" + path + "\n"
           "Exec=" + path + " --idle-watch\n"
           "NoDisplay=true\n"
           "StartupNotify=false\n"
           "Terminal=false\n";
}

} // namespace setup
