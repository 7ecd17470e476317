#pragma once

#include <QString>
#include <QStringList>

// An installed saver finds its media in its own folder, whatever paths the project named.
namespace saverfolder {

// Each path becomes the saver folder plus its file name (the part after the last "/" or "\").
void repoint(QStringList& paths, const QString& saverFolder);
// The same for one path; an empty path stays empty.
QString inSaverFolder(const QString& path, const QString& saverFolder);

} // namespace saverfolder
