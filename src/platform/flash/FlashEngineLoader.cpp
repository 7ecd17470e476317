#include "platform/flash/FlashEngineLoader.h"

#include <QDebug>

#include "platform/EmbeddedModule.h"
#include "platform/flash/FlashEngine.h"

namespace platform {

namespace {

ModuleEntry<CreateFlashEngine> loadFactory()
{
    ModuleEntry<CreateFlashEngine> factory(QStringLiteral(":/flash/engine/liblumarq_flash_engine.so"),
                                           kCreateFlashEngineSymbol);
    if (!factory.entry && qEnvironmentVariableIntValue("LUMARQ_DEBUG") == 1)
        qWarning().noquote() << "Flash engine:" << factory.problem;
    return factory;
}

} // namespace

FlashEngine* createFlashEngine(QWidget* parent)
{
    static const ModuleEntry<CreateFlashEngine> create = loadFactory();
    return create.entry ? create.entry(parent) : nullptr;
}

} // namespace platform
