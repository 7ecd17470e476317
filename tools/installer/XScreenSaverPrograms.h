#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The `programs` list of xscreensaver's per-user settings file (~/.xscreensaver): one display
// mode a line, each line `[-] [visual:] ["Name"] command`, the lines of the one value joined by
// "\n" escapes and backslash-newline continuations. Only the bytes of our own entry line are ever
// added or removed; everything else in the file stays as it was, byte for byte.
namespace xscreensaver {

// Our entry as one physical line of the list, ending with the entry separator, the continuation
// and a newline. The name is the title (its double quotes made single: the list cannot escape
// them); the command is the saver's command in shell syntax, run with "--root".
QByteArray entryLine(const QString& title, const QString& saverCommandPath);

// A settings file that holds nothing but our entry, for users who have none yet: xscreensaver
// adds its own display modes to the ones a user's file lists.
QByteArray newSettingsFile(const QByteArray& entry);
// That file once our entry is gone: when the file is exactly this, nothing of the user's is in it.
QByteArray emptySettingsFile();

struct Edit {
    std::optional<QByteArray> text; // the new file; nothing when it cannot be edited safely
    QString error;
    bool appendedList = false;      // the file had no programs list; one holding our entry was added
};

// Adds the entry line after the last entry of the list (or a new list holding it at the end).
Edit addEntry(const QByteArray& file, const QByteArray& entry);

// Removes the entry line; when a whole list was appended for it, that list goes too. A file that
// xscreensaver's settings program has rewritten since is matched by the entry's command.
// Nothing when the entry is not in the file.
std::optional<QByteArray> removeEntry(const QByteArray& file, const QByteArray& entry, bool appendedList);

} // namespace xscreensaver
