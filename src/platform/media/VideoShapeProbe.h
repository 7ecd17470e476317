#pragma once

#include <QString>

#include "platform/media/VideoShape.h"

namespace media {

// The shape of the first video stream of the file at `path`, as GStreamer's
// discoverer reads it: frame size, sample aspect ratio and the rotation its
// container records. A file that cannot be read, or has no video, gives a
// shape with an empty frame size.
VideoShape probeVideoShape(const QString& path);

} // namespace media
