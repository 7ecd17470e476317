#pragma once

#include <cstdint>

class QImage;

namespace transitions {

// A picture in memory: 32-bit pixels (0xAARRGGBB, as QImage::Format_RGB32 and
// the ARGB32 formats keep them), `stride` pixels from one row to the next.
struct Frame {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// The read-only counterpart of Frame, for the two pictures a transition mixes.
struct FrameView {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    FrameView() = default;
    FrameView(const uint32_t* p, int w, int h, int s) : pixels(p), width(w), height(h), stride(s) {}
    FrameView(const Frame& f) : pixels(f.pixels), width(f.width), height(f.height), stride(f.stride) {}
};

// The pixels of a 32-bit image (RGB32, ARGB32 or ARGB32_Premultiplied); an
// empty frame for any other image.
FrameView viewOf(const QImage& image);
Frame frameOf(QImage& image);

} // namespace transitions
