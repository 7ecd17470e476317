/*
 * Takes a per-user exclusive lock on ‹name›.lock in the runtime folder, or the temporary folder
 * when there is none; isFirst reports the outcome, and the destructor's close lets the lock go.
 */
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

SingleInstance::SingleInstance(const QString& name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray path = QFile::encodeName(folder + '/' + name + QStringLiteral(".lock"));
    file_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // LOCK_NB makes a second process fail at once instead of waiting; a failed open also leaves
    // held_ false.
    held_ = file_ >= 0 && ::flock(file_, LOCK_EX | LOCK_NB) == 0;
}

SingleInstance::~SingleInstance()
{
    if (file_ >= 0)
        ::close(file_);
}

} // namespace platform
