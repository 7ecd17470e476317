#include "platform/flash/FlashEngineLoader.h"

#include <QDebug>
#include <QFile>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/flash/FlashEngine.h"

namespace platform {

namespace {

const QString kModuleResource = QStringLiteral(":/flash/engine/liblumarq_flash_engine.so");

void report(const QString& problem)
{
    if (qEnvironmentVariableIntValue("LUMARQ_DEBUG") == 1)
        qWarning().noquote() << "Flash engine:" << problem;
}

// The module's bytes in an anonymous memory file, for the dynamic loader to open.
int moduleInMemory()
{
    QFile resource(kModuleResource);
    if (!resource.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = resource.readAll();
    const int fd = memfd_create("lumarq-flash-engine", MFD_CLOEXEC);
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

CreateFlashEngine loadFactory()
{
    const int fd = moduleInMemory();
    if (fd < 0) {
        report(QStringLiteral("the module is missing from the program"));
        return nullptr;
    }
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
    void* module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    ::close(fd); // the loader keeps its own mapping
    if (!module) {
        report(QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    return reinterpret_cast<CreateFlashEngine>(dlsym(module, kCreateFlashEngineSymbol));
}

} // namespace

FlashEngine* createFlashEngine(QWidget* parent)
{
    static const CreateFlashEngine create = loadFactory();
    return create ? create(parent) : nullptr;
}

} // namespace platform
