/*
 * Resolves the folders installs write to. Each folder is taken first from its LUMARQ_ environment
 * variable where one is read, else from the platform default, which on Linux sits under the user's
 * generic data folder.
 */
#include "platform/SystemFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

namespace {

// Empty when the variable is unset or empty. A relative value is made absolute against the current
// folder, so LUMARQ_SYSTEM_DIR=test/sys becomes ‹cwd›/test/sys.
QString fromEnvironment(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString() : QDir::cleanPath(QDir(value).absolutePath());
}

QString userDataFolder()
{
    // Cleaned once here, so the callers append their fixed suffixes with a single slash.
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

} // namespace

QString systemFolder()
{
    if (const QString dir = fromEnvironment("LUMARQ_SYSTEM_DIR"); !dir.isEmpty())
        return dir;
#ifdef Q_OS_WIN
    // Falls back to C:/Windows when SystemRoot is unset; cleanPath also turns its backslashes into
    // slashes.
    return QDir::cleanPath(qEnvironmentVariable("SystemRoot", "C:/Windows") + "/System32");
#else
    return userDataFolder() + "/lumarq/system";
#endif
}

QString programFilesFolder()
{
    if (const QString dir = fromEnvironment("LUMARQ_PROGRAM_FILES_DIR"); !dir.isEmpty())
        return dir;
#ifdef Q_OS_WIN
    return QDir::cleanPath(qEnvironmentVariable("ProgramFiles", "C:/Program Files"));
#else
    return userDataFolder() + "/lumarq/programs";
#endif
}

QString menuGroupFolder()
{
#ifdef Q_OS_WIN
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation));
#else
    return userDataFolder() + "/applications";
#endif
}

// Unlike the system, program and engine folders, this one has no environment override.
QString saverCommandFolder() { return userDataFolder() + "/lumarq/savers"; }

QString screensaverEntryFolder() { return userDataFolder() + "/applications/screensavers"; }

QString engineFolder()
{
    if (const QString dir = fromEnvironment("LUMARQ_ENGINE_DIR"); !dir.isEmpty())
        return dir;
    return userDataFolder() + "/lumarq/engine3d";
}

QString autostartFolder()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) + "/autostart";
}

QString xscreensaverSettingsFile() { return QDir::homePath() + "/.xscreensaver"; }

} // namespace platform
