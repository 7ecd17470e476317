#include "Uninstallation.h"

#include "InstallLog.h"
#include "Installation.h"

#include <QFile>
#include <QFileInfo>

Uninstallation::Uninstallation(QString uninstallerPath)
    : uninstallerPath_(std::move(uninstallerPath))
    , logPath_(QFileInfo(uninstallerPath_).absolutePath() + '/' + uninstallLogFileName())
{
}

bool Uninstallation::load(QString& error)
{
    InstallLog log;
    if (!InstallLog::load(logPath_, log, error))
        return false;
    title_ = log.title;
    return true;
}

bool Uninstallation::run(QString& error)
{
    InstallLog log;
    if (!InstallLog::load(logPath_, log, error))
        return false;
    // The uninstaller and its log go with the files, before the folders are tidied up.
    log.files << logPath_ << uninstallerPath_;
    const QStringList failed = log.removeInstalled();
    if (!failed.isEmpty()) {
        error = "could not remove: " + failed.join(", ");
        return false;
    }
    return true;
}
