#pragma once

#include <optional>

#include <QString>

#include "project/MediaFacts.h"

// The video probe of the media facts: opens the file in a player of its own,
// without a picture, reads its length and closes it. Nothing when the file
// cannot be opened or holds no video. Install it with
// mediafacts::setProbes(flash, probeVideo).
std::optional<mediafacts::VideoFacts> probeVideo(const QString& path);
