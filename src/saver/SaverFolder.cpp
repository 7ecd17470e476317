#include "saver/SaverFolder.h"

#include <QDir>

#include "project/FileNames.h"

void saverfolder::repoint(QStringList& paths, const QString& saverFolder)
{
    for (QString& path : paths)
        path = saverFolder + QDir::separator() + fileNameOf(path);
}
