#pragma once

#include "InstallLog.h"
#include "setupcommon/Payload.h"
#include "setupcommon/Trailer.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace setup { class XzReader; }

// One run of the installer over its own file: check the payload, read the manifest, check every
// destination, then write the files, the uninstaller, its log and the menu entry.
class Installation {
public:
    using Progress = std::function<void(int percent)>;

    explicit Installation(QString imagePath);
    ~Installation();

    // Checks the trailer and the payload hash, reads the manifest and validates every
    // destination. Nothing is written. False with error set on any problem.
    bool prepare(QString& error);
    const setup::SetupInfo& info() const { return manifest_.info; }

    // Replaces an earlier installation of the same title, then installs. On failure the files
    // written so far are removed again.
    bool install(const Progress& progress, QString& error);

    // What the installation could not do without failing: a screen-saver manager that could
    // not be told about the saver.
    const QStringList& warnings() const { return warnings_; }

private:
    bool verifyPayload(QString& error);
    bool resolveDestinations(QString& error);
    bool writeEntries(const Progress& progress, QString& error);
    bool writeEntry(const setup::PayloadEntry& entry, const QString& path, QString& error);
    bool ensureFolder(const QString& dir, QString& error);
    bool writeUninstaller(QString& error);
    bool writeMenuEntry(QString& error);
    bool registerWithManagers(QString& error);
    bool writeIdleWatchEntry(const QString& title, const QString& command, QString& error);
    QString installedSaver() const;
    bool writeLog(QString& error);
    void removePrevious();
    QString rootFolder(setup::Root root) const;

    QString imagePath_;
    setup::Trailer trailer_;
    QFile image_;
    std::unique_ptr<setup::XzReader> reader_;
    setup::Manifest manifest_;
    QString systemRoot_;
    QString programFilesRoot_;
    QString menuRoot_;
    QString appFolder_;
    QString menuEntryPath_;
    InstallLog log_;
    QStringList warnings_;
};

// The file names of the uninstaller and its log inside the application folder.
QString uninstallerFileName();
QString uninstallLogFileName();
