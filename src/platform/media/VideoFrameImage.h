#pragma once

#include <QImage>

class QVideoFrame;

namespace media {

// Puts the picture of a decoded video frame into `out` as an RGB32 image,
// reusing its memory when the size stays. What decoders usually give is
// converted here directly: 4:2:0 (I420, YV12, NV12, NV21), 10- and 16-bit
// 4:2:0 (P010, P016), 4:2:2 planar and packed 4:4:4 (AYUV), the last ones
// with their chroma thinned to 4:2:0. Others go through Qt's own
// conversion. Returns false when the frame holds no picture.
bool videoFrameToImage(const QVideoFrame& frame, QImage& out);

} // namespace media
