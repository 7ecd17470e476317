#pragma once

#include <QString>
#include <QStringList>

// The uninstaller's record of one installation: the folders it may touch, the files it wrote and
// the folders it created (parents first). Kept beside the uninstaller as unins000.dat.
struct InstallLog {
    QString title;
    QStringList roots;
    QStringList files;
    QStringList createdDirs;

    bool save(const QString& path, QString& error) const;
    static bool load(const QString& path, InstallLog& log, QString& error);

    // Removes the logged files, then the created folders that are left empty, deepest first.
    // Paths outside the logged roots are never touched. Returns the paths that could not be removed.
    QStringList removeInstalled() const;
    bool isUnderRoot(const QString& path) const;
};
