#pragma once

#include "ManagerRegistration.h"

#include <QList>
#include <QString>
#include <QStringList>

// The uninstaller's record of one installation: the folders it may touch, the files it wrote,
// the folders it created (parents first) and the entries it added to screen-saver managers'
// settings. Kept beside the uninstaller as unins000.dat.
struct InstallLog {
    QString title;
    QStringList roots;
    QStringList files;
    QStringList createdDirs;
    QList<managers::XScreenSaverEntry> xscreensaverEntries;

    bool save(const QString& path, QString& error) const;
    static bool load(const QString& path, InstallLog& log, QString& error);

    // Takes the logged entries out of the managers' settings, removes the logged files, then the
    // created folders that are left empty, deepest first.
    // Paths outside the logged roots are never touched. Returns the paths that could not be removed.
    QStringList removeInstalled() const;
    bool isUnderRoot(const QString& path) const;
};
