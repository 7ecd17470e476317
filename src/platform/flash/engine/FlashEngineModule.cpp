#include "platform/flash/engine/FlashEngineView.h"
#include "platform/flash/engine/FlashProfile.h"

// The module's entry point, looked up by name when the module is loaded.
extern "C" Q_DECL_EXPORT platform::FlashEngine* lumarqCreateFlashEngine(QWidget* parent)
{
    platform::flashProfile(); // the engine's settings go before its first view
    return new platform::FlashEngineView(parent);
}
