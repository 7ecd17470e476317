#pragma once

#include <QImage>

#include "platform/media/VideoFrame.h"

namespace media {

// Puts the picture of a decoded video frame into `out` as an RGB32 image,
// reusing its memory when the size stays. 8-bit 4:2:0 (I420, YV12, NV12,
// NV21) and planar 4:2:2 are converted in place; deeper samples (10-, 12-
// and 16-bit) and fuller chroma (4:2:2 interleaved, 4:4:4) are cut to 8-bit
// 4:2:0 first, chroma taken from the top-left sample of each 2 x 2. Returns
// false when the frame holds no picture or has coarser chroma than 4:2:0.
bool videoFrameToImage(const VideoFrame& frame, QImage& out);

} // namespace media
