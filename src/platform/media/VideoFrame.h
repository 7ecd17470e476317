#pragma once

#include <QSize>
#include <QtGlobal>

#include <memory>

#include "platform/media/YuvToRgb.h"

// A decoded YCbCr video frame as the decoder left it in memory, described
// sample by sample so that any planar or semi-planar layout fits: 8-bit or
// 16-bit little-endian samples, chroma at full, half or quarter resolution,
// in planes of their own or interleaved.
namespace media {

struct VideoFrame {
    // One colour component: where its first sample is, the bytes from one row
    // to the next and from one sample to the next in a row.
    struct Component {
        const uchar* data = nullptr;
        qsizetype stride = 0;
        int step = 1;
    };

    QSize size;             // of the luma plane
    Component y, cb, cr;
    int bytesPerSample = 1; // 1, or 2 for little-endian 16-bit samples
    int depth = 8;          // significant bits of a sample
    int valueShift = 0;     // how far up a sample's value sits in its bits (P010: 6)
    int chromaShiftX = 1;   // log2 of the horizontal chroma subsampling (4:2:0 and 4:2:2: 1, 4:4:4: 0)
    int chromaShiftY = 1;   // log2 of the vertical one (4:2:0: 1, 4:2:2 and 4:4:4: 0)
    YuvMatrix matrix = YuvMatrix::Bt601;
    bool fullRange = false;
    // Holds the decoder's buffer while the frame is in use; the last copy gives it back.
    std::shared_ptr<const void> buffer;

    bool isValid() const { return y.data && cb.data && cr.data && !size.isEmpty(); }
};

} // namespace media
