/*
 * Gathers a saver's package under ‹program folder›/temp and removes it afterwards. unreadableMedia
 * checks in advance the same media that stagePackage copies for each kind. stagePackage records
 * every file it creates in stagedFiles. cleanUpPackage deletes exactly those files, then tries the
 * two folders.
 */
#include "publish/SaverPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/HandlerGuard.h"
#include "project/TextFiles.h"
#include "publish/InstallerScript.h"

namespace {

void makeFolder(const QString& path)
{
    // The isDir check makes sure that what stands at path after mkpath is a folder.
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        platform::fail(QStringLiteral("cannot make the folder %1").arg(path));
}

// Copies without replacing; the package simply lacks a file that cannot be copied.
void copyInto(const QString& source, const QString& target, StagedPackage& package)
{
    // An existing target is kept and not recorded, so the clean-up never deletes a file that this
    // run did not write.
    if (source.isEmpty() || QFileInfo::exists(target))
        return;
    if (QFile::copy(source, target))
        package.stagedFiles << target;
}

void copyByName(const QStringList& sources, const QString& folder, StagedPackage& package)
{
    for (const QString& source : sources)
        copyInto(source, folder + u'/' + fileNameOf(source), package);
}

} // namespace


QStringList unreadableMedia(const PackageInput& in)
{
    QStringList carried = in.music;
    const SaverKind kind = in.descriptor.kind();
    // The list matches what stagePackage copies: slides only for a slide show, the movie or video
    // only for its own kind, and music always.
    if (kind == SaverKind::SlideShow)
        carried = in.slides + carried;
    if (kind == SaverKind::Flash)
        carried.prepend(in.swfPath);
    if (kind == SaverKind::Video)
        carried.prepend(in.videoPath);

    QStringList unreadable;
    for (const QString& path : carried) {
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            unreadable << path;
    }
    // A file listed twice, say among the slides and the music, is named once.
    unreadable.removeDuplicates();
    return unreadable;
}

StagedPackage stagePackage(const PackageInput& in)
{
    const SaverDescriptor& d = in.descriptor;
    writeCrlfFile(in.programFolder + QStringLiteral("/showafterinst.txt"), afterInstallLines(d.publisher, d.webSite, d.email));

    StagedPackage package;
    package.stagingFolder = in.programFolder + QStringLiteral("/temp");
    package.saverExecutable = package.stagingFolder + u'/' + d.title + QStringLiteral(".scr");
    package.packageFolder = package.stagingFolder + u'/' + d.title;
    makeFolder(package.stagingFolder);
    copyInto(in.executable, package.saverExecutable, package);

    // copyInto never replaces a file. Clearing the folder first means this run's media land there,
    // rather than stale copies being kept and left out of stagedFiles.
    if (QFileInfo(package.packageFolder).isDir() && !QDir(package.packageFolder).removeRecursively())
        platform::fail(QStringLiteral("cannot clear the folder %1 left by an earlier run").arg(package.packageFolder));
    makeFolder(package.packageFolder);
    copyInto(in.projectFile, package.packageFolder + QStringLiteral("/info.dat"), package);
    const SaverKind kind = d.kind();
    if (kind == SaverKind::SlideShow)
        copyByName(in.slides, package.packageFolder, package);
    copyByName(in.music, package.packageFolder, package);
    if (kind == SaverKind::Flash && QFileInfo(in.swfPath).isFile())
        copyByName({in.swfPath}, package.packageFolder, package);
    if (kind == SaverKind::Video && QFileInfo(in.videoPath).isFile())
        copyByName({in.videoPath}, package.packageFolder, package);

    const QString descriptorPath = package.packageFolder + QStringLiteral("/info2.dat");
    // Unlike the copies, info2.dat always replaces what is there and is always recorded.
    writeDescriptor(descriptorPath, d);
    package.stagedFiles << descriptorPath;
    return package;
}

void cleanUpPackage(const StagedPackage& package)
{
    for (const QString& file : package.stagedFiles)
        QFile::remove(file);
    // rmdir removes only an empty folder, so either folder stays while anything unrecorded is
    // still in it.
    QDir().rmdir(package.packageFolder);
    QDir().rmdir(package.stagingFolder);
}
