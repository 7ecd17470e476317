#pragma once

#include <QImage>
#include <QSize>
#include <QtGlobal>

// Turns the 4:2:0 YCbCr pictures that video decoders put out into RGB32
// images, fast enough for full-HD video at 30 frames a second on one core
// (SSE2 where the processor has it, plain C++ otherwise, with the same
// results).
namespace media {

enum class YuvMatrix { Bt601, Bt709, Bt2020 };

// One picture's three planes. Planar formats (I420, YV12) step one byte
// from chroma sample to chroma sample; interleaved ones (NV12, NV21) point
// `u` and `v` into the same plane, one byte apart, and step two.
struct Yuv420Picture {
    QSize size;
    const uchar* y = nullptr;
    qsizetype yStride = 0;
    const uchar* u = nullptr;
    const uchar* v = nullptr;
    qsizetype chromaStride = 0; // bytes from one chroma row to the next
    int chromaStep = 1;         // 1 planar, 2 interleaved
    YuvMatrix matrix = YuvMatrix::Bt601;
    bool fullRange = false;     // 0..255 instead of 16..235 (chroma 16..240)
};

// Writes the picture into `out`, which is made RGB32 of the picture's size
// when it is not already.
void yuv420ToRgb32(const Yuv420Picture& picture, QImage& out);

} // namespace media
