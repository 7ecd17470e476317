#include "platform/flash/FlashEngineLoader.h"

#include <QDebug>
#include <QOpenGLContext>

#include "platform/EmbeddedModule.h"
#include "platform/flash/FlashEngine.h"

namespace platform {

namespace {

// The web engine composes in software and needs no OpenGL driver (with its compiler, about
// 35 MB). Where the program has not used OpenGL yet, the windowing system settles without it,
// so that the engine's checks never load the driver. This must come before the module loads:
// Qt 6.8's web engine settles it already while its library starts. The choice is read once;
// it is taken back at once, so that the programs started later (the 3D engine among them)
// still get OpenGL.
void leaveOutOpenGL()
{
    const char* integration = "QT_XCB_GL_INTEGRATION";
    if (qEnvironmentVariableIsSet(integration))
        return; // the user's own choice
    qputenv(integration, "none");
    QOpenGLContext::supportsThreadedOpenGL(); // settles the windowing system's OpenGL
    qunsetenv(integration);
}

ModuleEntry<CreateFlashEngine> loadFactory()
{
    leaveOutOpenGL();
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
