/*
 * Reads and writes the uninstall log as UTF-8 text: a header line, then one tab-separated record
 * per line, tagged T for the title, R for a root, D for a created folder, F for a file and X for a
 * settings entry. save writes the whole log in one atomic replace. load rebuilds the log and
 * rejects anything it cannot parse, and any path other than the title that is relative.
 * removeInstalled undoes the settings entries, files and folders, touching files only below a
 * logged root and folders only at or below one.
 */
#include "InstallLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// load compares the first line with this byte for byte, and any other first line means the file is
// not a log.
const QByteArray Header = "LUMARQ-UNINSTALL-LOG 1";
// 64 << 20 bytes is 64 MiB; load refuses larger files before reading them into memory.
constexpr qint64 MaxLogBytes = 64 << 20;

using managers::XScreenSaverEntry;

// Maps a kind to the tag parseXScreenSaverRecord accepts; a value outside the three enumerators
// falls back to "line".
const char* kindName(XScreenSaverEntry::Kind kind)
{
    switch (kind) {
    case XScreenSaverEntry::Kind::Line: return "line";
    case XScreenSaverEntry::Kind::List: return "list";
    case XScreenSaverEntry::Kind::File: return "file";
    }
    return "line";
}

// "X", the kind, the settings file and the entry line, each field percent-encoded.
QByteArray xscreensaverRecord(const XScreenSaverEntry& entry)
{
    // Percent-encoding keeps tabs and newlines inside a field from splitting the record, so an
    // entry's trailing newline is stored as %0A; the file path keeps its slashes readable.
    return QByteArray("X\t") + kindName(entry.kind) + '\t' + entry.file.toUtf8().toPercentEncoding("/") + '\t' +
           entry.entry.toPercentEncoding() + '\n';
}

// Rebuilds one X record. Returns false when the record does not have exactly four tab-separated
// fields, names an unknown kind, or fails the checks on its last line.
bool parseXScreenSaverRecord(const QByteArray& line, XScreenSaverEntry& entry)
{
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != 4)
        return false;
    if (fields[1] == "line")
        entry.kind = XScreenSaverEntry::Kind::Line;
    else if (fields[1] == "list")
        entry.kind = XScreenSaverEntry::Kind::List;
    else if (fields[1] == "file")
        entry.kind = XScreenSaverEntry::Kind::File;
    else
        return false;
    // The path is cleaned after decoding, so the file-name and absoluteness checks below see its
    // normalised form.
    entry.file = QDir::cleanPath(QString::fromUtf8(QByteArray::fromPercentEncoding(fields[2])));
    entry.entry = QByteArray::fromPercentEncoding(fields[3]);
    // Only ever xscreensaver's own settings file, and only a line of its programs list.
    return QFileInfo(entry.file).fileName() == ".xscreensaver" && !QDir::isRelativePath(entry.file) &&
           entry.entry.endsWith("\\n\\\n") && entry.entry.count('\n') == 1;
}

} // namespace

// Records are written in a fixed order (title, roots, folders, files, entries), while load accepts
// them in any order. QSaveFile leaves an existing log untouched unless every byte was written and
// the commit succeeded.
bool InstallLog::save(const QString& path, QString& error) const
{
    QByteArray text = Header + '\n';
    text += "T\t" + title.toUtf8() + '\n';
    for (const QString& root : roots)
        text += "R\t" + root.toUtf8() + '\n';
    for (const QString& dir : createdDirs)
        text += "D\t" + dir.toUtf8() + '\n';
    for (const QString& file : files)
        text += "F\t" + file.toUtf8() + '\n';
    for (const XScreenSaverEntry& entry : xscreensaverEntries)
        text += xscreensaverRecord(entry);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        error = QString("cannot write the uninstall log %1: %2").arg(path, out.errorString());
        return false;
    }
    return true;
}

// Returns false with error set when the file cannot be opened, exceeds MaxLogBytes, lacks the
// header or has a damaged line. log is reset only after the header matches, so a rejected file
// leaves it untouched, but a damaged line leaves it holding the records read before that line.
bool InstallLog::load(const QString& path, InstallLog& log, QString& error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QString("cannot read the uninstall log %1: %2").arg(path, in.errorString());
        return false;
    }
    if (in.size() > MaxLogBytes) {
        error = QString("the uninstall log %1 is too large").arg(path);
        return false;
    }
    const QList<QByteArray> lines = in.readAll().split('\n');
    if (lines.isEmpty() || lines[0] != Header) {
        error = QString("%1 is not an uninstall log").arg(path);
        return false;
    }
    log = InstallLog{};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.isEmpty())
            continue;
        if (line.startsWith("X\t")) {
            XScreenSaverEntry entry;
            if (!parseXScreenSaverRecord(line, entry)) {
                error = QString("the uninstall log %1 is damaged at line %2").arg(path).arg(i + 1);
                return false;
            }
            log.xscreensaverEntries.append(entry);
            continue;
        }
        const QString value = QString::fromUtf8(line.mid(2));
        // A T, R, D or F record needs its tag followed by a tab, and every such value except the
        // title must be an absolute path.
        if (line.size() < 2 || line[1] != '\t' || (line[0] != 'T' && QDir::isRelativePath(value))) {
            error = QString("the uninstall log %1 is damaged at line %2").arg(path).arg(i + 1);
            return false;
        }
        switch (line[0]) {
        case 'T': log.title = value; break;
        // Paths are cleaned on load so that isUnderRoot's plain prefix test compares normalised
        // forms: /opt/x/../y becomes /opt/y.
        case 'R': log.roots.append(QDir::cleanPath(value)); break;
        case 'D': log.createdDirs.append(QDir::cleanPath(value)); break;
        case 'F': log.files.append(QDir::cleanPath(value)); break;
        default:
            error = QString("the uninstall log %1 is damaged at line %2").arg(path).arg(i + 1);
            return false;
        }
    }
    return true;
}

// Prefix test on the cleaned path against root + '/': with root /opt, /opt/a is under it, but /opt
// itself and /optx are not. Roots are compared as stored, without cleaning here.
bool InstallLog::isUnderRoot(const QString& path) const
{
    const QString clean = QDir::cleanPath(path);
    for (const QString& root : roots) {
        if (clean.startsWith(root + '/'))
            return true;
    }
    return false;
}

QStringList InstallLog::removeInstalled() const
{
    QStringList failed;
    // Settings entries are taken out first, and their failures are reported as the manager's error
    // text, not as a path.
    for (const XScreenSaverEntry& entry : xscreensaverEntries) {
        QString error;
        if (!managers::removeXScreenSaverEntry(entry, error))
            failed.append(error);
    }
    for (const QString& file : files) {
        const QFileInfo info(file);
        // A file outside every root, or already gone, is skipped rather than reported; a dangling
        // symbolic link reads as not existing but is still removed.
        if (!isUnderRoot(file) || (!info.exists() && !info.isSymLink()))
            continue;
        if (!QFile::remove(file))
            failed.append(file);
    }
    // Folders were logged parents first, so walking the list backwards removes children before
    // their parents. A folder is removed only when it holds no entries at all, hidden and system
    // ones included.
    for (auto it = createdDirs.crbegin(); it != createdDirs.crend(); ++it) {
        // A root the installation had to create counts as its own, too.
        if ((isUnderRoot(*it) || roots.contains(*it)) && QFileInfo(*it).isDir() && QDir(*it).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            QDir().rmdir(*it);
    }
    return failed;
}
