/*
 * Builds a Debian package of the saver beside the installer. The payload and the manager files are
 * staged in a temporary folder tree: saver files, a link in xscreensaver's command folder, desktop
 * entries, the control file and preinst. dpkg-deb builds that tree into a ".part" file, which is
 * then renamed to the final name. Helpers throw PackageFailure, and writeDebianPackage turns a
 * failure into an empty path and a reason. The temporary folder is removed when its QTemporaryDir
 * goes out of scope.
 */
#include "DebianPackage.h"

#include "NeedsCheck.h"
#include "setupcommon/IdleWatchEntry.h"
#include "setupcommon/Releases.h"
#include "setupcommon/SaverNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

using namespace setup;

namespace {

// These folders have no leading '/': root + '/' + folder gives the staged place, and '/' + folder
// gives the installed path.
const QString SaversFolder = QStringLiteral("usr/lib/lumarq-savers");
const QString CommandFolder = QStringLiteral("usr/libexec/xscreensaver");
const QString EntryFolder = QStringLiteral("usr/share/applications/screensavers");
// Every user's desktop starts the idle watcher of a Wayland session from here at login.
const QString AutostartFolder = QStringLiteral("etc/xdg/autostart");

struct PackageFailure {
    QString reason;
};

// The architecture follows the processor this tool was built for; any other processor gives "all".
QString architecture()
{
#if defined(Q_PROCESSOR_X86_64)
    return QStringLiteral("amd64");
#elif defined(Q_PROCESSOR_ARM_64)
    return QStringLiteral("arm64");
#else
    return QStringLiteral("all");
#endif
}

// Control and desktop entry values are one line each.
QString oneLine(QString text)
{
    // Only newlines and carriage returns are replaced; tabs stay.
    return text.replace(u'\n', u' ').replace(u'\r', u' ').trimmed();
}

void makeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw PackageFailure{QString("cannot create %1").arg(path)};
    // Folders get 0755 whatever the umask, since the package stores these modes.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    makeFolder(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        throw PackageFailure{QString("cannot write %1: %2").arg(path, out.errorString())};
    out.close();
    // Written files get 0644.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

void copyFile(const QString& source, const QString& target, quint32 mode)
{
    makeFolder(QFileInfo(target).absolutePath());
    // QFile::copy does not overwrite an existing target, so any earlier copy is removed first.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        throw PackageFailure{QString("cannot copy %1 into the package").arg(source)};
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // 0100 is the owner-execute bit of the payload mode; when set, all three execute bits are
    // given. A mode of 0700 becomes 0755, and 0600 becomes 0644.
    if (mode & 0100)
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile::setPermissions(target, permissions);
}

QString maintainer(const SetupScript& script)
{
    const QString name = oneLine(script.value("AppPublisher")).remove(u'<').remove(u'>');
    const QString email = oneLine(script.value("AppSupportURL")).remove(u'<').remove(u'>');
    const QString shown = name.isEmpty() ? oneLine(script.value("AppName")) : name;
    // The contact is added only when it holds '@' and no space. A web address is left out, leaving
    // only the name. Angle brackets were stripped so they cannot nest.
    return email.contains(u'@') && !email.contains(u' ') ? shown + " <" + email + '>' : shown;
}

QByteArray controlFile(const SetupScript& script, const DebianPackage& package, const QList<PackageNeed>& depends, qint64 bytes)
{
    const QString title = oneLine(script.value("AppName"));
    const QString publisher = oneLine(script.value("AppPublisher"));
    const QString site = oneLine(script.value("AppPublisherURL"));
    QString text = "Package: " + package.packageName + "\nVersion: " + package.version + "\nArchitecture: " + package.architecture +
                   "\nMaintainer: " + maintainer(script) + "\nInstalled-Size: " + QString::number((bytes + 1023) / 1024) +
                   "\nDepends: " + dependsLine(depends) + "\nSection: x11\nPriority: optional\n";
    // Homepage is written only for an http or https address.
    if (site.startsWith(QLatin1String("http://")) || site.startsWith(QLatin1String("https://")))
        text += "Homepage: " + site + '\n';
    text += "Description: " + title + " (screensaver)\n Screensaver made with Lumarq";
    text += publisher.isEmpty() ? QStringLiteral(".\n") : " by " + publisher + ".\n";
    // What apt shows when it refuses the package for libraries too old.
    text += " .\n " + runsOnSentence(depends) + ". On an older system its libraries (Qt, the C and C++ libraries) are\n"
            " too old: ask its author for a copy made on that system.\n";
    return text.toUtf8();
}

// The saver program: ‹title›.scr straight in the system folder.
int saverEntry(const PackagePlan& plan)
{
    // Returns the first System entry that has no folder part and ends with ".scr" in any case, or
    // -1 when there is none.
    for (int i = 0; i < plan.manifest.entries.size(); ++i) {
        const PayloadEntry& entry = plan.manifest.entries[i];
        if (entry.root == Root::System && !entry.relativePath.contains(u'/') && entry.relativePath.endsWith(".scr", Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

qint64 stageFiles(const PackagePlan& plan, const QString& root)
{
    qint64 bytes = 0;
    for (int i = 0; i < plan.manifest.entries.size(); ++i) {
        const PayloadEntry& entry = plan.manifest.entries[i];
        // Every payload entry is staged under SaversFolder with its relative path. The byte count
        // sums the manifest sizes, not the copied sizes.
        copyFile(plan.sources[i], root + '/' + SaversFolder + '/' + entry.relativePath, entry.mode);
        bytes += qint64(entry.size);
    }
    return bytes;
}

void stageManagerFiles(const SetupScript& script, const PackagePlan& plan, const DebianPackage& package, const QString& root)
{
    const int saver = saverEntry(plan);
    // Without a saver program, no link or entries are staged, and the package still holds the
    // files.
    if (saver < 0)
        return;
    const QString installed = '/' + SaversFolder + '/' + plan.manifest.entries[saver].relativePath;
    const QString command = root + '/' + CommandFolder + '/' + package.commandName;
    makeFolder(QFileInfo(command).absolutePath());
    std::error_code ec;
    // The link points at the installed absolute path, not the staged one, so it resolves once the
    // package is unpacked; an existing link makes this fail.
    std::filesystem::create_symlink(installed.toStdString(), command.toStdString(), ec);
    if (ec)
        throw PackageFailure{QString("cannot link %1: %2").arg(command, QString::fromStdString(ec.message()))};
    writeFile(root + '/' + EntryFolder + '/' + package.desktopEntryName,
              screensaverDesktopEntry(script.value("AppName"), '/' + CommandFolder + '/' + package.commandName));
    writeFile(root + '/' + AutostartFolder + '/' + idleWatchEntryName(script.value("AppName")),
              idleWatchEntry(script.value("AppName"), '/' + CommandFolder + '/' + package.commandName));
}

void buildPackage(const QString& root, const QString& target)
{
    QProcess dpkgDeb;
    dpkgDeb.setProcessChannelMode(QProcess::MergedChannels);
    // --root-owner-group records root ownership for every file, and -Zxz compresses with xz.
    dpkgDeb.start(QStringLiteral("dpkg-deb"), {"--root-owner-group", "-Zxz", "--build", root, target});
    if (!dpkgDeb.waitForStarted())
        throw PackageFailure{"dpkg-deb cannot be started: " + dpkgDeb.errorString()};
    // -1 waits with no time limit; output is merged so that a failure message includes dpkg-deb's
    // errors.
    dpkgDeb.waitForFinished(-1);
    if (dpkgDeb.exitStatus() != QProcess::NormalExit || dpkgDeb.exitCode() != 0)
        throw PackageFailure{"dpkg-deb failed: " + QString::fromLocal8Bit(dpkgDeb.readAll()).trimmed()};
}

} // namespace

DebianPackage debianPackageFor(const QString& title, const QString& version)
{
    DebianPackage package;
    // The command name drops the hyphens of the plain name, so "star-field" gives
    // "lumarqstarfield".
    const QString plain = plainSaverName(title);
    package.packageName = "lumarq-saver-" + plain;
    package.version = version;
    package.architecture = architecture();
    package.commandName = "lumarq" + QString(plain).remove(u'-');
    package.desktopEntryName = package.commandName + ".desktop";
    package.fileName = title + '_' + version + '_' + package.architecture + ".deb";
    return package;
}

QString publicationVersion()
{
    // "1." followed by fourteen digits of UTC time down to the second, so a later build gets a
    // higher version.
    return "1." + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
}

QByteArray screensaverDesktopEntry(const QString& title, const QString& command)
{
    // Only the name is made one line and has its backslashes doubled; the command is written as
    // given.
    QString name = oneLine(title);
    name.replace(u'\\', QStringLiteral("\\\\"));
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + name.toUtf8() + "\n"
           "Comment=Screensaver made with Lumarq\n"
           "TryExec=" + command.toUtf8() + "\n"
           "Exec=" + command.toUtf8() + " -root\n"
           "StartupNotify=false\n"
           "Terminal=false\n"
           "Categories=Screensaver;\n"
           "OnlyShowIn=MATE;XFCE;\n";
}

QByteArray preinstScript(const QList<PackageNeed>& depends)
{
    // Only on install or upgrade does a non-empty $refusal after check_versions print its text and
    // exit 1, before anything is unpacked; any other action exits 0.
    return "#!/bin/sh\n"
           "# Refuses, before anything is unpacked, a saver that this system's libraries are too old for.\n"
           "needs='" + needsShellValue(depends) + "'\n"
           "upgrade_to='" + shellSingleQuoted(oldestReleaseThatRuns(depends)) + "'\n" +
           needsCheckFunctions() + "\n\n"
           "case $1 in\n"
           "  install | upgrade)\n"
           "    check_versions\n"
           "    [ -z \"$refusal\" ] || { printf '%s\\n' \"$refusal\" >&2; exit 1; } ;;\n"
           "esac\n"
           "exit 0\n";
}

QString writeDebianPackage(const SetupScript& script, const PackagePlan& plan, const QList<PackageNeed>& depends,
                           const QString& outputFolder, QString& error)
{
    const DebianPackage package = debianPackageFor(script.value("AppName"), publicationVersion());
    const QString target = outputFolder + '/' + package.fileName;
    const QString partial = target + ".part";
    // The work folder is removed when work goes out of scope, on success and on failure.
    QTemporaryDir work;
    try {
        if (!work.isValid())
            throw PackageFailure{"cannot make a temporary folder: " + work.errorString()};
        const QString root = work.filePath(QStringLiteral("root"));
        makeFolder(root);
        const qint64 bytes = stageFiles(plan, root);
        stageManagerFiles(script, plan, package, root);
        writeFile(root + "/DEBIAN/control", controlFile(script, package, depends, bytes));
        writeFile(root + "/DEBIAN/preinst", preinstScript(depends));
        // preinst is made executable, since dpkg runs maintainer scripts directly.
        QFile::setPermissions(root + "/DEBIAN/preinst", QFile::permissions(root + "/DEBIAN/preinst") | QFileDevice::ExeOwner |
                                                            QFileDevice::ExeGroup | QFileDevice::ExeOther);
        // Built under ".part" and renamed, so that a file of the final name is always a complete
        // package.
        buildPackage(root, partial);
        std::error_code ec;
        std::filesystem::rename(partial.toStdString(), target.toStdString(), ec);
        if (ec)
            throw PackageFailure{QString("cannot rename %1: %2").arg(partial, QString::fromStdString(ec.message()))};
    } catch (const PackageFailure& failure) {
        // Only the partial file needs removing; the staged tree goes with the temporary folder.
        QFile::remove(partial);
        error = failure.reason;
        return {};
    }
    return target;
}
