#pragma once

class QWidget;

// Loads the web engine module of the Flash control, the first time a movie needs it. The
// module travels inside the executable as a resource (an installed saver is a copy of the
// executable alone), and is loaded from memory.
namespace platform {

class FlashEngine;

// A new engine whose widget is a child of `parent`; nothing when the module cannot be
// loaded (the control then stays empty).
FlashEngine* createFlashEngine(QWidget* parent);

} // namespace platform
