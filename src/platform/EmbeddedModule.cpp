#include "platform/EmbeddedModule.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

// The module's bytes in an anonymous memory file, for the dynamic loader to open.
int moduleInMemory(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    const int fd = memfd_create(QFileInfo(resource).completeBaseName().toUtf8().constData(), MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (step <= 0) {
            ::close(fd);
            return -1;
        }
        written += step;
    }
    return fd;
}

// Loads the module once; later look-ups of other entry points find it loaded.
void* openModule(const QString& resource, QString* problem)
{
    static QMutex mutex;
    static QHash<QString, void*> opened;
    const QMutexLocker lock(&mutex);
    if (void* module = opened.value(resource))
        return module;
    const int fd = moduleInMemory(resource);
    if (fd < 0) {
        *problem = QStringLiteral("the module %1 is missing from the program").arg(resource);
        return nullptr;
    }
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
    void* module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    ::close(fd); // the loader keeps its own mapping
    if (!module) {
        // The loader names the module by its memory file; the rest names what failed.
        QByteArray reason = dlerror();
        if (reason.startsWith(path + ": "))
            reason.remove(0, path.size() + 2);
        *problem = QString::fromLocal8Bit(reason);
        return nullptr;
    }
    opened.insert(resource, module);
    return module;
}

} // namespace

void* loadEmbeddedModule(const QString& resource, const char* symbol, QString* problem)
{
    void* module = openModule(resource, problem);
    if (!module)
        return nullptr;
    void* entry = dlsym(module, symbol);
    if (!entry)
        *problem = QStringLiteral("the module %1 has no entry point %2").arg(resource, QLatin1String(symbol));
    return entry;
}

} // namespace platform
