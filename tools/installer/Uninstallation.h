#pragma once

#include "InstallLog.h"

#include <QString>

// Removes what the installation logged beside the uninstaller (the log and the uninstaller
// among it), then the folders the installation created when they are empty.
class Uninstallation {
public:
    explicit Uninstallation(QString uninstallerPath);

    bool load(QString& error);
    QString title() const { return log_.title; }
    // Call after a successful load().
    bool run(QString& error);

private:
    QString logPath_;
    InstallLog log_;
};
