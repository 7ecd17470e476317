#pragma once

#include <QString>

#include "platform/media/VideoShape.h"

// The video-shape probe's module (probe/VideoShapeModule.cpp), which links GStreamer's
// discoverer: the program loads it with the first video it opens (see VideoShapeProbe).
namespace media {

// The module's one entry point, with the contract of probeVideoShape: the shape in `*shape`.
using ProbeVideoShape = void (*)(const QString& path, VideoShape* shape);
inline constexpr char kProbeVideoShapeSymbol[] = "lumarqProbeVideoShape";

} // namespace media
