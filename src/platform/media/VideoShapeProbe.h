#pragma once

#include <QString>

#include "platform/media/VideoShape.h"

namespace media {

// The shape of the first video stream of the file at `path`, as GStreamer's
// discoverer reads it: frame size, sample aspect ratio and the rotation its
// container records. The discoverer lives in a module of the program, loaded
// with the first video. A file that cannot be read, or has no video, gives a
// shape with an empty frame size; so does every file when the module cannot be
// loaded (LUMARQ_DEBUG=1 prints why).
VideoShape probeVideoShape(const QString& path);

} // namespace media
