#pragma once

#include <QString>

// Removes what the installation logged beside the uninstaller, then the log and the
// uninstaller itself, then the folders the installation created when they are empty.
class Uninstallation {
public:
    explicit Uninstallation(QString uninstallerPath);

    bool load(QString& error);
    QString title() const { return title_; }
    bool run(QString& error);

private:
    QString uninstallerPath_;
    QString logPath_;
    QString title_;
};
