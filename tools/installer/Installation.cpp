/*
 * Installs the payload carried inside the installer's own executable and records everything it
 * writes so that it can be undone. prepare must succeed first: it checks the trailer and the
 * payload's SHA-256, opens one sequential xz stream over the payload, reads the manifest from it,
 * and checks that every destination stays inside its root. install then replaces an earlier
 * installation of the same title and writes, in order, the files straight from that stream, the
 * uninstaller, the menu entry, the manager registrations and the log. Each step appends what it
 * wrote to log_, which is also what undoes a failed install.
 */
#include "Installation.h"

#include "ManagerRegistration.h"
#include "PathGuard.h"
#include "platform/SystemFolders.h"
#include "setupcommon/IdleWatchEntry.h"
#include "setupcommon/Sha256.h"
#include "setupcommon/XzStreams.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

using namespace setup;

namespace {

// 1 MiB: the largest single read when hashing, unpacking or copying.
constexpr qint64 Chunk = 1 << 20;

QString desktopExecQuoted(const QString& path)
{
    QString escaped;
    for (const QChar c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    escaped.replace("\\", "\\\\"); // the desktop file's own string escaping applies on top
    return '"' + escaped + '"';
}

// std::filesystem::rename replaces an existing non-directory file at the destination. The UTF-16
// conversion keeps non-ASCII names intact.
bool renameOver(const QString& from, const QString& to, QString& error)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()), ec);
    if (ec) {
        error = QString("cannot move %1 into place: %2").arg(to, QString::fromStdString(ec.message()));
        return false;
    }
    return true;
}

// Owner read and write plus group and other read are always set, and the owner execute bit 0100
// turns on execute for all three. So 0644 gives rw-r--r--, while 0755 and 0700 both give
// rwxr-xr-x.
QFileDevice::Permissions permissionsOf(quint32 mode)
{
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (mode & 0100)
        p |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return p;
}

} // namespace

// Both names are fixed, so every installation keeps its uninstaller and log under the same names
// in its application folder, which is how removePrevious finds the earlier log.
QString uninstallerFileName()
{
#ifdef Q_OS_WIN
    return "unins000.exe";
#else
    return "unins000";
#endif
}

QString uninstallLogFileName() { return "unins000.dat"; }

// image_ is built from imagePath_, which works only because imagePath_ is declared before image_
// in the class.
Installation::Installation(QString imagePath) : imagePath_(std::move(imagePath)), image_(imagePath_) {}

Installation::~Installation() = default;

bool Installation::prepare(QString& error)
{
    // The payload is hashed through its own file handle. image_ is opened only afterwards,
    // positioned at payloadOffset for the decompressor, which is given payloadSize.
    if (!Trailer::readFromFile(imagePath_, trailer_, error) || !verifyPayload(error))
        return false;
    if (!image_.open(QIODevice::ReadOnly) || !image_.seek(qint64(trailer_.payloadOffset))) {
        error = QString("cannot read %1: %2").arg(imagePath_, image_.errorString());
        return false;
    }
    reader_ = std::make_unique<XzReader>(image_, trailer_.payloadSize);
    if (!reader_->start()) {
        error = QString("cannot decompress the installer's data: %1").arg(reader_->errorString());
        return false;
    }
    // The manifest comes first in the stream and entry data follows it, so writeEntries must read
    // the entries in manifest order.
    if (!readManifest(*reader_, manifest_, error)) {
        error = "the installer's data is damaged: " + error;
        return false;
    }
    return resolveDestinations(error);
}

bool Installation::verifyPayload(QString& error)
{
    if (trailer_.kind != ImageKind::Installer) {
        error = QString("%1 is not an installer").arg(imagePath_);
        return false;
    }
    QFile file(imagePath_);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(qint64(trailer_.payloadOffset))) {
        error = QString("cannot read %1: %2").arg(imagePath_, file.errorString());
        return false;
    }
    Sha256 hash;
    // Hashes exactly payloadSize bytes from payloadOffset in chunks of at most Chunk; a 2.5 MiB
    // payload takes reads of 1, 1 and 0.5 MiB. A file that ends early fails as incomplete rather
    // than as damaged.
    quint64 remaining = trailer_.payloadSize;
    QByteArray chunk(Chunk, Qt::Uninitialized);
    while (remaining > 0) {
        const qint64 size = qint64(qMin<quint64>(remaining, Chunk));
        if (!readExact(file, chunk.data(), size)) {
            error = QString("the installer %1 is incomplete").arg(imagePath_);
            return false;
        }
        hash.add(chunk.constData(), size);
        remaining -= quint64(size);
    }
    if (hash.result() != trailer_.payloadSha256) {
        error = QString("the installer %1 is damaged: its data does not match its checksum").arg(imagePath_);
        return false;
    }
    return true;
}

QString Installation::rootFolder(Root root) const
{
    return root == Root::System ? systemRoot_ : programFilesRoot_;
}

// Validates destinations only and writes nothing. The uninstaller's path checks appDir against the
// program files folder, the optional menu entry checks the group and icon name against the menu
// folder, and each payload entry is checked against its own root. The first failure stops with
// landsInside's error.
bool Installation::resolveDestinations(QString& error)
{
    systemRoot_ = platform::systemFolder();
    programFilesRoot_ = platform::programFilesFolder();
    menuRoot_ = platform::menuGroupFolder();
    const SetupInfo& info = manifest_.info;
    if (!landsInside(programFilesRoot_, joinRelative(info.appDir, uninstallerFileName()), error))
        return false;
    appFolder_ = programFilesRoot_ + '/' + info.appDir;
    if (!info.uninstallIconName.isEmpty()) {
        const QString entry = joinRelative(info.groupName, info.uninstallIconName) + ".desktop";
        if (!landsInside(menuRoot_, entry, error))
            return false;
        menuEntryPath_ = menuRoot_ + '/' + entry;
    }
    for (const PayloadEntry& entry : manifest_.entries) {
        if (!landsInside(rootFolder(entry.root), entry.relativePath, error))
            return false;
    }
    return true;
}

bool Installation::install(const Progress& progress, QString& error)
{
    // Relies on appFolder_ set by prepare, and runs before log_ is reset; it works from the
    // earlier log on disk, not from log_.
    removePrevious();
    log_ = InstallLog{};
    log_.title = manifest_.info.appName;
    // Roots are cleaned to match the cleaned paths load produces. The command folder contributes
    // its parent, so the command folder itself, if created, lies below a root and can be removed
    // again.
    log_.roots = {QDir::cleanPath(systemRoot_), QDir::cleanPath(programFilesRoot_), QDir::cleanPath(menuRoot_),
                  QDir::cleanPath(QFileInfo(platform::saverCommandFolder()).absolutePath()),
                  QDir::cleanPath(platform::autostartFolder())};
    warnings_.clear();
    // && stops at the first failing step, so later steps do not run and everything logged so far
    // is removed, with the rollback's own failures ignored.
    const bool ok = writeEntries(progress, error) && writeUninstaller(error) && writeMenuEntry(error) &&
                    registerWithManagers(error) && writeLog(error);
    if (!ok) {
        log_.removeInstalled();
        return false;
    }
    // writeEntries never reports more than 94, so 100 is reported only here, after the log is
    // saved.
    progress(100);
    return true;
}

void Installation::removePrevious()
{
    // Installing over the same title replaces the earlier saver: what the earlier installation
    // wrote goes first, so nothing stale stays behind.
    const QString logPath = appFolder_ + '/' + uninstallLogFileName();
    InstallLog previous;
    QString ignored;
    // A missing or unreadable log is ignored; then nothing is removed and the install goes ahead.
    if (QFileInfo::exists(logPath) && InstallLog::load(logPath, previous, ignored))
        previous.removeInstalled();
}

bool Installation::writeEntries(const Progress& progress, QString& error)
{
    // total starts at 1 so the division never divides by zero, even with no entries. With entries
    // of 300 and 100 bytes, total is 401 and progress reports 71, then 94.
    quint64 total = 1;
    for (const PayloadEntry& entry : manifest_.entries)
        total += entry.size;
    quint64 done = 0;
    for (const PayloadEntry& entry : manifest_.entries) {
        const QString path = rootFolder(entry.root) + '/' + entry.relativePath;
        if (!writeEntry(entry, path, error))
            return false;
        done += entry.size;
        progress(int(done * 95 / total));
    }
    char extra = 0;
    // After the last entry the stream must be exhausted; one more byte read, or a stream not at
    // its end, means the manifest and the data disagree.
    if (reader_->read(&extra, 1) != 0 || !reader_->atStreamEnd()) {
        error = "the installer's data is damaged: it does not end where its manifest says";
        return false;
    }
    return true;
}

bool Installation::ensureFolder(const QString& dir, QString& error)
{
    QStringList missing;
    // Walks up from dir to the first existing ancestor, prepending each missing folder so the list
    // runs parents first. The filesystem root, whose parent is itself, ends the walk. With /a
    // existing, /a/b/c yields /a/b, then /a/b/c.
    for (QString d = QDir::cleanPath(dir); !QFileInfo(d).exists(); d = QFileInfo(d).absolutePath()) {
        missing.prepend(d);
        if (QFileInfo(d).absolutePath() == d)
            break;
    }
    for (const QString& d : missing) {
        if (!QDir().mkdir(d)) {
            error = QString("cannot create the folder %1").arg(d);
            return false;
        }
        // Only folders this call created are logged, in creation order, which lets removeInstalled
        // delete them deepest first.
        log_.createdDirs.append(d);
    }
    return true;
}

bool Installation::writeEntry(const PayloadEntry& entry, const QString& path, QString& error)
{
    if (!ensureFolder(QFileInfo(path).absolutePath(), error))
        return false;
    // Data goes to a side file that is moved over path only once complete, so an existing file at
    // path is replaced only by a fully written one.
    const QString partial = path + ".lmq-new";
    QFile out(partial);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = QString("cannot write %1: %2").arg(path, out.errorString());
        return false;
    }
    // path is logged as soon as the side file opens, before any data, so a rollback after a later
    // failure also covers this destination.
    log_.files.append(path);
    quint64 remaining = entry.size;
    QByteArray chunk(Chunk, Qt::Uninitialized);
    while (remaining > 0) {
        const qint64 size = qint64(qMin<quint64>(remaining, Chunk));
        if (!readExact(*reader_, chunk.data(), size)) {
            out.close();
            QFile::remove(partial);
            error = "the installer's data is damaged: " + reader_->errorString();
            return false;
        }
        if (out.write(chunk.constData(), size) != size) {
            out.close();
            QFile::remove(partial);
            error = QString("cannot write %1: %2").arg(path, out.errorString());
            return false;
        }
        remaining -= quint64(size);
    }
    out.close();
    // Permissions are set on the finished side file and carry over with the rename.
    out.setPermissions(permissionsOf(entry.mode));
    if (!renameOver(partial, path, error)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

bool Installation::writeUninstaller(QString& error)
{
    if (!ensureFolder(appFolder_, error))
        return false;
    // The uninstaller is this program without its payload, marked as an uninstaller.
    const QString path = appFolder_ + '/' + uninstallerFileName();
    QSaveFile out(path);
    // The uninstaller is the first payloadOffset bytes of the image, read through image_ after
    // rewinding it to 0; by now writeEntries has read the stream to its end.
    if (!out.open(QIODevice::WriteOnly) || !image_.seek(0)) {
        error = QString("cannot write the uninstaller %1: %2").arg(path, out.errorString());
        return false;
    }
    quint64 remaining = trailer_.payloadOffset;
    QByteArray chunk(Chunk, Qt::Uninitialized);
    while (remaining > 0) {
        const qint64 size = qint64(qMin<quint64>(remaining, Chunk));
        if (!readExact(image_, chunk.data(), size) || out.write(chunk.constData(), size) != size) {
            error = QString("cannot write the uninstaller %1").arg(path);
            return false;
        }
        remaining -= quint64(size);
    }
    // The new trailer marks the copy as an uninstaller with an empty payload at the same offset,
    // and records the hash of no data to match that zero-byte payload.
    Trailer trailer;
    trailer.kind = ImageKind::Uninstaller;
    trailer.payloadOffset = trailer_.payloadOffset;
    trailer.payloadSize = 0;
    trailer.payloadSha256 = Sha256::of({});
    out.write(trailer.serialize());
    // Through permissionsOf, 0755 gives execute to owner, group and others.
    out.setPermissions(permissionsOf(0755));
    if (!out.commit()) {
        error = QString("cannot write the uninstaller %1: %2").arg(path, out.errorString());
        return false;
    }
    // Logged only after the commit, since a failed commit leaves path as it was.
    log_.files.append(path);
    return true;
}

bool Installation::writeMenuEntry(QString& error)
{
    // menuEntryPath_ is empty when the setup info names no uninstall icon, and then no entry is
    // written.
    if (!menuEntryPath_.isEmpty()) {
        if (!ensureFolder(QFileInfo(menuEntryPath_).absolutePath(), error))
            return false;
        // Name takes only the last path component of the icon name; Exec runs the uninstaller,
        // quoted by desktopExecQuoted.
        const QByteArray text = "[Desktop Entry]\nType=Application\nName="
            + QFileInfo(manifest_.info.uninstallIconName).fileName().toUtf8() + "\nExec="
            + desktopExecQuoted(appFolder_ + '/' + uninstallerFileName()).toUtf8() + "\nTerminal=false\n";
        QSaveFile out(menuEntryPath_);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
            error = QString("cannot write the menu entry %1: %2").arg(menuEntryPath_, out.errorString());
            return false;
        }
        log_.files.append(menuEntryPath_);
    }
    return true;
}

// The saver itself: ‹title›.scr straight in the system folder.
QString Installation::installedSaver() const
{
    // The first System-root entry lying directly in that folder whose name ends in .scr, compared
    // case-insensitively, wins; the result is empty when there is none.
    for (const PayloadEntry& entry : manifest_.entries) {
        if (entry.root == Root::System && !entry.relativePath.contains('/') &&
            entry.relativePath.endsWith(".scr", Qt::CaseInsensitive))
            return systemRoot_ + '/' + entry.relativePath;
    }
    return {};
}

// A manager that cannot be told leaves a warning, not a failed installation; only the files this
// needs (the command link, the desktop entry) must be written.
bool Installation::registerWithManagers(QString& error)
{
    const QString saver = installedSaver();
    // Without a saver nothing is registered, and the idle-watch autostart entry is not written
    // either.
    if (saver.isEmpty())
        return true;
    const QString title = manifest_.info.appName;
    const QString linkFolder = platform::saverCommandFolder();
    if (!ensureFolder(linkFolder, error))
        return false;
    const QString command = linkFolder + '/' + managers::commandLinkName(title);
    // QFile::link does not overwrite, so a link or file left at that name is removed first.
    QFile::remove(command);
    if (!QFile::link(saver, command)) {
        error = QString("cannot link %1 to %2").arg(command, saver);
        return false;
    }
    log_.files.append(command);

    // xscreensaver failures become warnings, whereas failures writing the freedesktop entry and
    // the idle-watch entry below fail the install.
    if (managers::xscreensaverPresent()) {
        managers::XScreenSaverEntry added;
        QString problem;
        if (managers::addXScreenSaverEntry(title, command, added, problem))
            log_.xscreensaverEntries.append(added);
        else
            warnings_.append("xscreensaver: " + problem);
    }
    if (managers::freedesktopManagerPresent()) {
        const QString folder = platform::screensaverEntryFolder();
        const QString entry = folder + '/' + managers::desktopEntryName(title);
        if (!ensureFolder(folder, error) || !managers::writeAtomically(entry, managers::desktopEntry(title, command), error))
            return false;
        log_.files.append(entry);
    }
    // The idle-watch entry is written whenever a saver exists, whichever managers were found.
    return writeIdleWatchEntry(title, command, error);
}

// On a Wayland desktop no manager runs: the desktop starts the saver's idle watcher at login.
bool Installation::writeIdleWatchEntry(const QString& title, const QString& command, QString& error)
{
    const QString folder = platform::autostartFolder();
    const QString entry = folder + '/' + setup::idleWatchEntryName(title);
    if (!ensureFolder(folder, error) || !managers::writeAtomically(entry, setup::idleWatchEntry(title, command), error))
        return false;
    log_.files.append(entry);
    return true;
}

bool Installation::writeLog(QString& error)
{
    // The log lists itself and the uninstaller, so removing what it lists removes them too.
    const QString path = appFolder_ + '/' + uninstallLogFileName();
    log_.files.append(path);
    // If saving fails, install's rollback removes the files logged so far, this path included.
    return log_.save(path, error);
}
