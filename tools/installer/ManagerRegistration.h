#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// How an installed saver is made known to the screen-saver managers of the user who installs it:
// a plain-named link to the saver that managers run, an entry in xscreensaver's programs list,
// and a screen-saver desktop entry for the freedesktop-style managers (xfce4-screensaver,
// mate-screensaver). A manager counts as present when its settings exist or its program is on PATH.
namespace managers {

// The saver's command for managers: a link whose name is only letters, digits and "-", derived
// from the title, so that no manager has to quote it.
QString commandLinkName(const QString& title);

// The desktop entry's file name and text. "Settings" opens the saver's settings box.
QString desktopEntryName(const QString& title);
QByteArray desktopEntry(const QString& title, const QString& command);

bool xscreensaverPresent();
bool freedesktopManagerPresent();

// What was added to xscreensaver's settings file, so that exactly that can be taken out again.
struct XScreenSaverEntry {
    enum class Kind { Line, List, File }; // a line in the list; a list appended; a file of our own
    Kind kind = Kind::Line;
    QString file;
    QByteArray entry;
};

// Adds the entry to ~/.xscreensaver (making the file when there is none). False with error set
// when the file cannot be read or edited safely; it is then left as it was.
bool addXScreenSaverEntry(const QString& title, const QString& command, XScreenSaverEntry& added, QString& error);
// Takes the entry out again; the file goes when it was ours and nothing else is left in it.
bool removeXScreenSaverEntry(const XScreenSaverEntry& added, QString& error);

// Writes through a temporary file renamed over the target, keeping the target's permissions.
bool writeAtomically(const QString& path, const QByteArray& bytes, QString& error);

} // namespace managers
