#pragma once

#include <gst/gst.h>

#include "platform/media/VideoFrame.h"

namespace media {

// The picture of a sample an app sink delivered, mapped for reading; the frame holds the sample
// until its last copy is gone. An invalid frame when the sample holds no YCbCr picture.
VideoFrame mappedFrame(GstSample* sample);

// The video formats mappedFrame() describes, in the app sink's caps form: what decoders put out,
// so that usually nothing converts before the program's own colour conversion.
GstCaps* mappableCaps();

} // namespace media
