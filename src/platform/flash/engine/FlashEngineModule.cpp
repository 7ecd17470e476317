#include "platform/flash/engine/FlashEngineView.h"

// The module's entry point, looked up by name when the module is loaded.
extern "C" Q_DECL_EXPORT platform::FlashEngine* lumarqCreateFlashEngine(QWidget* parent)
{
    return new platform::FlashEngineView(parent);
}
