#pragma once

#include <cstdint>
#include <cstring>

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

} // namespace transitions
