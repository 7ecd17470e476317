/*
 * Fakes a computer for the installer's shell part. A scratch bin folder holds links to the real
 * base tools and shell-script fakes of dpkg-query, id, apt-get and sudo. The fakes share state
 * through two files in the scratch folder: "installed" holds "name version" lines, and "log"
 * records each apt-get and sudo call. environment() points PATH and FAKE at that folder and
 * chooses the user id and apt's behaviour through FAKE_UID and FAKE_APT.
 */
#include "FakeComputer.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// What a shell part may find on any Debian base system.
const QStringList BaseTools = {"sh", "tail", "head", "od", "tr", "mktemp", "chmod", "rm", "grep", "cat", "pwd", "dpkg"};

} // namespace

FakeComputer::FakeComputer(const QMap<QString, QString>& installed)
{
    QDir().mkpath(bin());
    for (const QString& tool : BaseTools)
        QFile::link(QStandardPaths::findExecutable(tool), bin() + '/' + tool);
    QByteArray lines;
    for (auto it = installed.begin(); it != installed.end(); ++it)
        lines += (it.key() + ' ' + it.value()).toUtf8() + '\n';
    dir_.write("installed", lines);
    dir_.write("log", "");
    // Knows a package, with its version, when it is listed as installed; lists no Provides.
    fake("dpkg-query", "[ $# -eq 2 ] && exit 0\n"
                       "while read -r name version; do\n"
                       "  [ \"$name\" = \"$3\" ] && printf 'ii |%s\\n' \"$version\" && exit 0\n"
                       "done <\"$FAKE/installed\"\n"
                       "exit 1\n");
    fake("id", "echo \"$FAKE_UID\"\n");
    // Installs what it is asked for, in a version newer than any asked, when the network lets it.
    fake("apt-get", "echo \"apt-get $*\" >>\"$FAKE/log\"\n"
                    "[ \"$FAKE_APT\" = works ] || exit 100\n"
                    "[ \"$1\" = -q ] && [ \"$2\" = -y ] && [ \"$3\" = install ] && shift 3 && for p; do echo \"$p 99\" >>\"$FAKE/installed\"; done\n"
                    "exit 0\n");
    // Runs the command with FAKE_UID set to 0, so id inside reports root.
    fake("sudo", "echo sudo >>\"$FAKE/log\"\nFAKE_UID=0 exec \"$@\"\n");
}

QString FakeComputer::log() const { return QString::fromUtf8(TempDir::read(dir_.file("log"))); }

QStringList FakeComputer::installed() const
{
    QStringList names;
    // Only each line's first word is kept; a package installed again appears twice.
    for (const QString& line : QString::fromUtf8(TempDir::read(dir_.file("installed"))).split('\n', Qt::SkipEmptyParts))
        names << line.section(' ', 0, 0);
    return names;
}

// With the fake gone, apt-get cannot be found at all, because PATH holds only this bin folder.
void FakeComputer::withoutApt() const { QFile::remove(bin() + "/apt-get"); }

QProcessEnvironment FakeComputer::environment(const InstallFolders& folders, bool root, bool aptWorks) const
{
    QProcessEnvironment env = folders.environment();
    // PATH is replaced, not extended, so the installer sees only the linked base tools and the
    // fakes.
    env.insert("PATH", bin());
    env.insert("FAKE", dir_.path());
    env.insert("FAKE_UID", root ? "0" : "1000");
    env.insert("FAKE_APT", aptWorks ? "works" : "offline");
    // Without these, the installer sees no graphical session.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    return env;
}

void FakeComputer::fake(const QString& name, const QByteArray& body)
{
    const QString path = dir_.write("bin/" + name, "#!/bin/sh\n" + body);
    // Adds the owner's execute bit so the shell can run the fake from PATH.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}
