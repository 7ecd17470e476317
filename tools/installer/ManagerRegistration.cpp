/*
 * Builds what makes an installed saver known to screen-saver managers, and edits xscreensaver's
 * per-user settings file. addXScreenSaverEntry reads the file, has the xscreensaver helpers insert
 * the entry line, and writes the result through writeAtomically. It records in an
 * XScreenSaverEntry which file was changed, which bytes were added and what kind of addition it
 * was. removeXScreenSaverEntry must be given that same record to take exactly that addition out
 * again. The desktop-entry functions only build names and text; writing them is left to callers.
 */
#include "ManagerRegistration.h"

#include "XScreenSaverPrograms.h"
#include "platform/SystemFolders.h"
#include "setupcommon/SaverNames.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace managers {

namespace {

// 16 << 20 is 16 MiB; a larger file is refused rather than read whole into memory.
constexpr qint64 MaxSettingsBytes = 16 << 20;

// Desktop entry values are one line; a backslash starts an escape.
QByteArray desktopValue(const QString& text)
{
    QString value;
    for (const QChar c : text) {
        // A backslash is doubled so that an escape-decoding reader gets it back, so "a\b" is
        // written as "a\\b". Newlines, carriage returns and tabs become spaces so the value stays
        // on one line.
        if (c == u'\\')
            value += QStringLiteral("\\\\");
        else if (c == u'\n' || c == u'\r' || c == u'\t')
            value += u' ';
        else
            value += c;
    }
    return value.toUtf8();
}

bool readSettings(const QString& path, QByteArray& bytes, QString& error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QString("cannot read %1: %2").arg(path, in.errorString());
        return false;
    }
    // The size is checked only after a successful open, so an unreadable file reports the open
    // error instead.
    if (in.size() > MaxSettingsBytes) {
        error = QString("%1 is too large to be a settings file").arg(path);
        return false;
    }
    bytes = in.readAll();
    return true;
}

} // namespace

QString commandLinkName(const QString& title) { return setup::plainSaverName(title); }

QString desktopEntryName(const QString& title) { return QStringLiteral("lumarq-") + setup::plainSaverName(title) + ".desktop"; }

QByteArray desktopEntry(const QString& title, const QString& command)
{
    const QByteArray name = desktopValue(title);
    const QByteArray path = desktopValue(command); // a plain name: no Exec quoting needed
    // The main Exec runs the command with " -root". The Settings action runs the same command with
    // " /c". OnlyShowIn limits the entry to MATE and XFCE.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + name + "\n"
           "Comment=Screensaver made with Lumarq\n"
           "TryExec=" + path + "\n"
           "Exec=" + path + " -root\n"
           "StartupNotify=false\n"
           "Terminal=false\n"
           "Categories=Screensaver;\n"
           "OnlyShowIn=MATE;XFCE;\n"
           "Actions=Settings;\n"
           "\n"
           "[Desktop Action Settings]\n"
           "Name=Settings\n"
           "Exec=" + path + " /c\n";
}

bool xscreensaverPresent()
{
    // Either sign is enough: a settings file with no xscreensaver on PATH still counts as present.
    return QFileInfo::exists(platform::xscreensaverSettingsFile()) ||
           !QStandardPaths::findExecutable(QStringLiteral("xscreensaver")).isEmpty();
}

bool freedesktopManagerPresent()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xfce4-screensaver")).isEmpty() ||
           !QStandardPaths::findExecutable(QStringLiteral("mate-screensaver")).isEmpty();
}

bool writeAtomically(const QString& path, const QByteArray& bytes, QString& error)
{
    const QFileInfo existing(path);
    // An existing target keeps its mode; a new file gets owner read-write and read for group and
    // others (0644).
    const QFileDevice::Permissions permissions = existing.exists()
        ? existing.permissions()
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QSaveFile out(path);
    // A short write counts as failure. An uncommitted QSaveFile discards its temporary file, so
    // the target stays untouched.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        error = QString("cannot write %1: %2").arg(path, out.errorString());
        return false;
    }
    // The permissions are set before commit, so the renamed file carries them from the start.
    out.setPermissions(permissions);
    if (!out.commit()) {
        error = QString("cannot write %1: %2").arg(path, out.errorString());
        return false;
    }
    return true;
}

bool addXScreenSaverEntry(const QString& title, const QString& command, XScreenSaverEntry& added, QString& error)
{
    added.file = platform::xscreensaverSettingsFile();
    added.entry = xscreensaver::entryLine(title, command);
    // When there is no file, this entry's own file is made and marked File, so that removal may
    // later delete the whole file.
    if (!QFileInfo::exists(added.file)) {
        added.kind = XScreenSaverEntry::Kind::File;
        return writeAtomically(added.file, xscreensaver::newSettingsFile(added.entry), error);
    }
    QByteArray file;
    if (!readSettings(added.file, file, error))
        return false;
    const xscreensaver::Edit edit = xscreensaver::addEntry(file, added.entry);
    // An empty text means the helpers refused the edit; nothing is written and the file stays as
    // it was.
    if (!edit.text) {
        error = QString("cannot add to %1: %2").arg(added.file, edit.error);
        return false;
    }
    // List tells removal to take out the whole appended block, key line included, and not only the
    // entry line.
    added.kind = edit.appendedList ? XScreenSaverEntry::Kind::List : XScreenSaverEntry::Kind::Line;
    return writeAtomically(added.file, *edit.text, error);
}

bool removeXScreenSaverEntry(const XScreenSaverEntry& added, QString& error)
{
    if (!QFileInfo::exists(added.file))
        return true; // gone with everything in it
    QByteArray file;
    if (!readSettings(added.file, file, error))
        return false;
    const std::optional<QByteArray> without =
        xscreensaver::removeEntry(file, added.entry, added.kind == XScreenSaverEntry::Kind::List);
    if (!without)
        return true; // the user has taken it out already
    // The file is deleted only when it was made here and what remains is byte for byte the empty
    // template; any other content is written back instead.
    if (added.kind == XScreenSaverEntry::Kind::File && *without == xscreensaver::emptySettingsFile()) {
        if (QFile::remove(added.file))
            return true;
        error = QString("cannot remove %1").arg(added.file);
        return false;
    }
    return writeAtomically(added.file, *without, error);
}

} // namespace managers
