/*
 * The log path is set beside the uninstaller; load() reads it into log_, and run() asks the log to
 * remove what it lists, joining the names that could not be removed into error.
 */
#include "Uninstallation.h"

#include "Installation.h"

#include <QFileInfo>

Uninstallation::Uninstallation(QString uninstallerPath)
    : logPath_(QFileInfo(uninstallerPath).absolutePath() + '/' + uninstallLogFileName())
{
}

bool Uninstallation::load(QString& error) { return InstallLog::load(logPath_, log_, error); }

bool Uninstallation::run(QString& error)
{
    const QStringList failed = log_.removeInstalled();
    if (!failed.isEmpty()) {
        error = "could not remove: " + failed.join(", ");
        return false;
    }
    return true;
}
