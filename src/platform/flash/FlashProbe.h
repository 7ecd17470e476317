#pragma once

#include <optional>

#include <QString>

#include "platform/flash/FlashFacts.h"

// The Flash page's probe of a movie: the frame count its header states, and the
// player version. Ready for mediafacts::setProbes.
namespace platform {

// Nothing when the file cannot be read. A file that is no readable movie gives 0 frames,
// as the player reports for a movie it cannot load.
std::optional<FlashFacts> probeFlashMovie(const QString& path);

} // namespace platform
