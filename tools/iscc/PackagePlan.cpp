/*
 * Turns a parsed setup script into a PackagePlan. planPackage fills the manifest's info, checks
 * the application and group folders, reads the InfoAfterFile and expands each file line through
 * planFiles. The helpers throw PlanFailure with a script line, and only planPackage catches it,
 * turning it into a ScriptError. The manifest's entries and the plan's sources are kept in step by
 * index, which saverContents relies on when it opens a source.
 */
#include "PackagePlan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace setup;

namespace {

// 1 << 20 is 1048576 bytes, the largest InfoAfterFile accepted.
constexpr qint64 MaxInfoTextBytes = 1 << 20;

struct PlanFailure {
    int line;
    QString reason;
};

// A file ending in ".scr" in any case, for example "Aurora.SCR", gets 0755 even when the build
// machine does not mark it executable; everything else that is not executable gets 0644.
quint32 installedMode(const QFileInfo& source)
{
    const bool executable = source.isExecutable() || source.suffix().compare("scr", Qt::CaseInsensitive) == 0;
    return executable ? 0755 : 0644;
}

// Only the last path component may hold '*'. The matches come from that folder, sorted by name
// with hidden files included, and an empty match is an error, just like a missing single file.
QList<QFileInfo> matchingSources(const QString& source, int line)
{
    const QFileInfo info(source);
    if (!info.fileName().contains('*')) {
        if (!info.isFile())
            throw PlanFailure{line, QString("source file \"%1\" does not exist").arg(source)};
        return {info};
    }
    const QDir dir = info.dir();
    const QList<QFileInfo> found =
        dir.entryInfoList({info.fileName()}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    if (found.isEmpty())
        throw PlanFailure{line, QString("no files match \"%1\"").arg(source)};
    return found;
}

// The replaced entry is removed from both lists at the same index and the new one is appended, so
// a redefined destination moves to the end of the order.
void addEntry(PackagePlan& plan, const PayloadEntry& entry, const QString& source)
{
    for (int i = 0; i < plan.manifest.entries.size(); ++i) {
        const PayloadEntry& old = plan.manifest.entries[i];
        if (old.root == entry.root && old.relativePath == entry.relativePath) {
            // A later line for the same destination wins, as it would overwrite the earlier file.
            plan.manifest.entries.removeAt(i);
            plan.sources.removeAt(i);
            break;
        }
    }
    plan.manifest.entries.append(entry);
    plan.sources.append(source);
}

// "{pf}\Lumarq\Saver" becomes "/Lumarq/Saver" after the slashes are turned, then "Lumarq/Saver"
// once the prefix is cut and empty parts are dropped. A missing DefaultDirName falls back to
// "{pf}/" plus the AppName, and the prefix is matched in any case.
QString applicationDir(const SetupScript& script)
{
    QString dir = withForwardSlashes(script.value("DefaultDirName"));
    if (dir.isEmpty())
        dir = "{pf}/" + script.value("AppName");
    if (dir.startsWith("{pf}", Qt::CaseInsensitive))
        dir = dir.mid(4);
    return dir.split('/', Qt::SkipEmptyParts).join('/');
}

void planFiles(const SetupScript& script, PackagePlan& plan)
{
    const QString appDir = plan.manifest.info.appDir;
    for (const FileEntry& file : script.files) {
        const QString source = scriptRelativePath(script, file.source);
        for (const QFileInfo& match : matchingSources(source, file.line)) {
            PayloadEntry entry;
            entry.root = file.root == ScriptRoot::System ? Root::System : Root::ProgramFiles;
            // Only lines rooted at the application folder are placed under appDir. Any root other
            // than System lands in ProgramFiles.
            const QString dir = file.root == ScriptRoot::App ? joinRelative(appDir, file.destDir) : file.destDir;
            entry.relativePath = joinRelative(dir, match.fileName());
            // The size is taken from the build machine's file at planning time.
            entry.size = quint64(match.size());
            entry.mode = installedMode(match);
            // The check runs on the joined path, so a ".." in either the folder or the name is
            // caught.
            if (!isContainedRelativePath(entry.relativePath))
                throw PlanFailure{file.line, QString("destination \"%1\" leaves its folder").arg(entry.relativePath)};
            addEntry(plan, entry, match.absoluteFilePath());
        }
    }
}

// The path is resolved against the script's folder. The size is checked before anything is read,
// and the text is decoded in the local 8-bit encoding.
QString readInfoText(const SetupScript& script)
{
    const QString written = script.value("InfoAfterFile");
    if (written.isEmpty())
        return {};
    const int line = script.lineOf("InfoAfterFile");
    QFile file(scriptRelativePath(script, withForwardSlashes(written)));
    if (!file.open(QIODevice::ReadOnly))
        throw PlanFailure{line, QString("cannot read InfoAfterFile \"%1\": %2").arg(written, file.errorString())};
    if (file.size() > MaxInfoTextBytes)
        throw PlanFailure{line, QString("InfoAfterFile \"%1\" is larger than 1 MB").arg(written)};
    return QString::fromLocal8Bit(file.readAll());
}

} // namespace

QString scriptRelativePath(const SetupScript& script, const QString& written)
{
    const QString path = withForwardSlashes(written);
    // An absolute written path stays as it is, because absoluteFilePath returns absolute paths
    // unchanged; the result is cleaned, so "a/../b" becomes "b".
    return QDir::cleanPath(QFileInfo(script.path).absoluteDir().absoluteFilePath(path));
}

bool planPackage(const SetupScript& script, PackagePlan& plan, ScriptError& error)
{
    // Resetting first means nothing from an earlier call remains in the plan.
    plan = PackagePlan{};
    SetupInfo& info = plan.manifest.info;
    info.appName = script.value("AppName");
    info.appPublisher = script.value("AppPublisher");
    info.appDir = applicationDir(script);
    info.groupName = withForwardSlashes(script.value("DefaultGroupName")).split('/', Qt::SkipEmptyParts).join('/');
    if (!script.icons.isEmpty())
        info.uninstallIconName = script.icons.constLast().name;
    try {
        // The folders are checked before any file is read, and an empty group name is allowed.
        if (!isContainedRelativePath(info.appDir))
            throw PlanFailure{script.lineOf("DefaultDirName"), "DefaultDirName must name a folder inside {pf}"};
        if (!info.groupName.isEmpty() && !isContainedRelativePath(info.groupName))
            throw PlanFailure{script.lineOf("DefaultGroupName"), "DefaultGroupName must be a plain folder name"};
        info.infoAfterText = readInfoText(script);
        planFiles(script, plan);
    } catch (const PlanFailure& failure) {
        error = ScriptError{script.path, failure.line, failure.reason};
        return false;
    }
    return true;
}

// Uses only the first System-rooted, top-level ".scr" entry; later ones are ignored, and a plan
// without one yields empty contents.
SaverContents saverContents(const PackagePlan& plan)
{
    SaverContents saver;
    for (const PayloadEntry& entry : plan.manifest.entries) {
        if (entry.root != Root::System || entry.relativePath.contains(u'/') || !entry.relativePath.endsWith(".scr", Qt::CaseInsensitive))
            continue;
        // "Aurora.scr" gives the folder "Aurora/"; files in deeper subfolders of it are skipped.
        const QString folder = entry.relativePath.chopped(4) + u'/';
        for (int i = 0; i < plan.manifest.entries.size(); ++i) {
            const PayloadEntry& file = plan.manifest.entries[i];
            if (file.root != Root::System || !file.relativePath.startsWith(folder))
                continue;
            const QString name = file.relativePath.mid(folder.size());
            if (name == QLatin1String("info2.dat")) {
                QFile descriptor(plan.sources[i]);
                if (descriptor.open(QIODevice::ReadOnly))
                    saver.kindCode = QString::fromLatin1(descriptor.readLine(16)).trimmed();
            } else if (!name.contains(u'/')) {
                saver.mediaFiles.append(name);
            }
        }
        break;
    }
    return saver;
}
