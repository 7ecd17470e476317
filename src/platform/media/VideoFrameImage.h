#pragma once

#include <QImage>

class QVideoFrame;

namespace media {

// Puts the picture of a decoded video frame into `out` as an RGB32 image,
// reusing its memory when the size stays. The 4:2:0 formats decoders
// usually give are converted here directly; others go through Qt's own
// conversion. Returns false when the frame holds no picture.
bool videoFrameToImage(const QVideoFrame& frame, QImage& out);

} // namespace media
