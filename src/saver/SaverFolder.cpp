/*
 * Rewrites media paths so each points into the saver folder, keeping only its file name.
 */
#include "saver/SaverFolder.h"

#include <QDir>

#include "project/FileNames.h"

void saverfolder::repoint(QStringList& paths, const QString& saverFolder)
{
    for (QString& path : paths)
        path = inSaverFolder(path, saverFolder);
}

QString saverfolder::inSaverFolder(const QString& path, const QString& saverFolder)
{
    // Example: "/old/pics/a.jpg" becomes saverFolder, separator, "a.jpg".
    return path.isEmpty() ? path : saverFolder + QDir::separator() + fileNameOf(path);
}
