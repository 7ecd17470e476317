#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Four pixels at a time, for the loops that must look at every pixel
// (dissolves, pours, fades): written with the compiler's vector types so they
// run four wide whatever the optimisation flags.
namespace transitions {

using Pixels4 = uint32_t __attribute__((vector_size(16)));
using Ints4 = int32_t __attribute__((vector_size(16)));

inline Pixels4 loadPixels(const uint32_t* p)
{
    Pixels4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline Ints4 loadInts(const int* p)
{
    Ints4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void storePixels(uint32_t* p, Pixels4 v) { std::memcpy(p, &v, sizeof v); }

// The new pixel where the mask is all ones, the old where it is zero.
inline uint32_t select(uint32_t mask, uint32_t newPixel, uint32_t oldPixel)
{
    return (newPixel & mask) | (oldPixel & ~mask);
}

inline Pixels4 select(Pixels4 mask, Pixels4 newPixels, Pixels4 oldPixels)
{
    return (newPixels & mask) | (oldPixels & ~mask);
}

// Frames larger than the caches are written past them ("streamed"): a store that
// fills a line whole need not read it first, which saves a third of the memory
// traffic of such a frame. Rows are written from left to right, so the lines
// fill whole; streamFence() makes the stores visible before the frame is handed on.
#if defined(__SSE2__)
inline void streamPixel(uint32_t* p, uint32_t v) { _mm_stream_si32(reinterpret_cast<int*>(p), static_cast<int>(v)); }
inline void streamAligned(uint32_t* p, Pixels4 v) { _mm_stream_si128(reinterpret_cast<__m128i*>(p), reinterpret_cast<__m128i>(v)); }
inline void streamFence() { _mm_sfence(); }
#else
inline void streamPixel(uint32_t* p, uint32_t v) { *p = v; }
inline void streamAligned(uint32_t* p, Pixels4 v) { storePixels(p, v); }
inline void streamFence() {}
#endif

// Writes pixels x0..x1 of the row `dst`: `four(x)` gives the four pixels from
// x, `one(x)` the pixel x.
template <typename Four, typename One>
inline void writePixels(uint32_t* dst, int x0, int x1, bool streamed, Four four, One one)
{
    int x = x0;
    if (streamed) {
        for (; x < x1 && (reinterpret_cast<uintptr_t>(dst + x) & 15u) != 0; ++x)
            streamPixel(dst + x, one(x));
        for (; x + 4 <= x1; x += 4)
            streamAligned(dst + x, four(x));
        for (; x < x1; ++x)
            streamPixel(dst + x, one(x));
        return;
    }
    for (; x + 4 <= x1; x += 4)
        storePixels(dst + x, four(x));
    for (; x < x1; ++x)
        dst[x] = one(x);
}

// dst[x0..x1) = src[x0..x1).
inline void copyPixels(uint32_t* dst, const uint32_t* src, int x0, int x1, bool streamed)
{
    if (x0 >= x1)
        return;
    if (!streamed) {
        std::memcpy(dst + x0, src + x0, static_cast<size_t>(x1 - x0) * 4);
        return;
    }
    writePixels(dst, x0, x1, true, [src](int x) { return loadPixels(src + x); }, [src](int x) { return src[x]; });
}

// dst[x0..x1) = colour.
inline void fillPixels(uint32_t* dst, int x0, int x1, uint32_t colour, bool streamed)
{
    const Pixels4 four = Pixels4{} + colour;
    writePixels(dst, x0, x1, streamed, [four](int) { return four; }, [colour](int) { return colour; });
}

} // namespace transitions
