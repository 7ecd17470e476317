#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace platform {

SingleInstance::SingleInstance(const QString& name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    lock_ = std::make_unique<QLockFile>(folder + '/' + name + QStringLiteral(".lock"));
    lock_->setStaleLockTime(0); // held as long as its process lives, however long that is
    held_ = lock_->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

} // namespace platform
