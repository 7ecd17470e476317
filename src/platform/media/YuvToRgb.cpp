/*
 * Converts an 8-bit 4:2:0 picture to RGB32 row by row. coefficientsFor derives fixed-point factors
 * from the matrix and range. Each row then goes through the SSE2 path sixteen pixels at a time
 * where compiled in, and the plain loop finishes from where SSE2 stopped. Both paths use the same
 * 16-bit arithmetic: mulhi mirrors _mm_mulhi_epi16 and toByte mirrors toBytes.
 */
#include "platform/media/YuvToRgb.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace media {

namespace {

// Fixed point that fits 16-bit lanes: luma enters as (Y - offset) * 64 and
// is multiplied by a 2^14 factor, chroma enters as (C - 128) * 128 and is
// multiplied by 2^13 factors; taking the high 16 bits of each product
// leaves every term with 4 fraction bits.
struct Coefficients {
    int yOffset;
    int y;  // luma gain
    int rv; // red from Cr
    int gu; // green from Cb (subtracted)
    int gv; // green from Cr (subtracted)
    int bu; // blue from Cb
};

Coefficients coefficientsFor(YuvMatrix matrix, bool fullRange)
{
    // BT.601's luma weights unless another matrix is named. kg follows from kr + kg + kb = 1.
    double kr = 0.299, kb = 0.114;
    if (matrix == YuvMatrix::Bt709) {
        kr = 0.2126;
        kb = 0.0722;
    } else if (matrix == YuvMatrix::Bt2020) {
        kr = 0.2627;
        kb = 0.0593;
    }
    const double kg = 1 - kr - kb;
    // Limited-range chroma spans 224 steps (16..240) rather than 255, so it is stretched by
    // 255/224; luma spans 219 (16..235). Worked for BT.601 limited range: y = round(255/219 *
    // 16384) = 19077, and rv = round(1.402 * 255/224 * 8192) = 13075.
    const double chromaGain = fullRange ? 1.0 : 255.0 / 224.0;
    const auto chroma = [&](double value) { return int(std::lround(value * chromaGain * 8192)); };
    return Coefficients{
        fullRange ? 0 : 16,
        int(std::lround((fullRange ? 1.0 : 255.0 / 219.0) * 16384)),
        chroma(2 * (1 - kr)),
        chroma(2 * (1 - kb) * kb / kg),
        chroma(2 * (1 - kr) * kr / kg),
        chroma(2 * (1 - kb)),
    };
}

// The high half of a 16 x 16-bit product, as _mm_mulhi_epi16 takes it.
inline int mulhi(int a, int b) { return (a * b) >> 16; }

// Rounds off the 4 fraction bits and clamps. For example, limited-range Y = 235 gives luma (219 *
// 64 * 19077) >> 16 = 4079, and (4079 + 8) >> 4 = 255.
inline uchar toByte(int fixed) { return uchar(std::clamp((fixed + 8) >> 4, 0, 255)); }

// Pixels [from, to) of one row, one at a time.
void convertRowPlain(const Coefficients& k, const uchar* y, const uchar* u, const uchar* v, int step, int from,
                     int to, quint32* out)
{
    for (int x = from; x < to; ++x) {
        // Pixel x reads chroma sample x / 2. A step of 2 skips the other component's byte in
        // interleaved planes.
        const int chroma = (x / 2) * step;
        // (255 - 0) * 64 = 16320, and (C - 128) * 128 lies in -16384..16256. Both fit a signed
        // 16-bit lane, so these values match the SSE2 path's.
        const int luma = mulhi((y[x] - k.yOffset) * 64, k.y);
        const int cb = (u[chroma] - 128) * 128;
        const int cr = (v[chroma] - 128) * 128;
        const uchar r = toByte(luma + mulhi(cr, k.rv));
        const uchar g = toByte(luma - (mulhi(cb, k.gu) + mulhi(cr, k.gv)));
        const uchar b = toByte(luma + mulhi(cb, k.bu));
        // Opaque alpha, then R, G and B from the high byte to the low: QImage's RGB32 pixel
        // layout.
        out[x] = 0xFF000000u | (quint32(r) << 16) | (quint32(g) << 8) | b;
    }
}

#if defined(__SSE2__)
// Eight chroma samples as 16-bit lanes, (C - 128) * 128.
inline void loadChroma(const uchar* u, const uchar* v, int step, int x, __m128i& cb, __m128i& cr)
{
    const __m128i zero = _mm_setzero_si128();
    if (step == 1) {
        // Sixteen pixels need eight chroma samples, so eight bytes are loaded and widened to
        // 16-bit lanes.
        cb = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + x / 2)), zero);
        cr = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + x / 2)), zero);
    } else {
        // Interleaved: sixteen bytes from the lower of u and v hold eight Cb Cr pairs, starting at
        // byte x for pixel x. The even bytes belong to the lower pointer, which is how NV12 and
        // NV21 are told apart.
        const uchar* first = std::min(u, v);
        const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + x));
        const __m128i even = _mm_and_si128(pairs, _mm_set1_epi16(0x00FF));
        const __m128i odd = _mm_srli_epi16(pairs, 8);
        cb = u < v ? even : odd;
        cr = u < v ? odd : even;
    }
    const __m128i bias = _mm_set1_epi16(128);
    cb = _mm_slli_epi16(_mm_sub_epi16(cb, bias), 7);
    cr = _mm_slli_epi16(_mm_sub_epi16(cr, bias), 7);
}

inline __m128i toBytes(__m128i low, __m128i high)
{
    // Adds 8 and shifts out the fraction bits, as toByte does. The signed-to-unsigned pack then
    // clamps each lane to 0..255.
    const __m128i half = _mm_set1_epi16(8);
    return _mm_packus_epi16(_mm_srai_epi16(_mm_add_epi16(low, half), 4),
                            _mm_srai_epi16(_mm_add_epi16(high, half), 4));
}

// Sixteen pixels at a time; returns where the plain code takes over.
int convertRowSse2(const Coefficients& k, const uchar* y, const uchar* u, const uchar* v, int step, int width,
                   quint32* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i yOffset = _mm_set1_epi16(short(k.yOffset));
    const __m128i yGain = _mm_set1_epi16(short(k.y));
    const __m128i rv = _mm_set1_epi16(short(k.rv));
    const __m128i gu = _mm_set1_epi16(short(k.gu));
    const __m128i gv = _mm_set1_epi16(short(k.gv));
    const __m128i bu = _mm_set1_epi16(short(k.bu));
    const __m128i opaque = _mm_set1_epi8(char(0xFF));
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i luma8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + x));
        const auto luma = [&](__m128i half) {
            return _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(half, yOffset), 6), yGain);
        };
        const __m128i lumaLow = luma(_mm_unpacklo_epi8(luma8, zero));
        const __m128i lumaHigh = luma(_mm_unpackhi_epi8(luma8, zero));

        __m128i cb, cr;
        loadChroma(u, v, step, x, cb, cr);
        const __m128i red = _mm_mulhi_epi16(cr, rv);
        const __m128i green = _mm_add_epi16(_mm_mulhi_epi16(cb, gu), _mm_mulhi_epi16(cr, gv));
        const __m128i blue = _mm_mulhi_epi16(cb, bu);
        // Each chroma sample serves two neighbouring pixels.
        const __m128i r8 = toBytes(_mm_add_epi16(lumaLow, _mm_unpacklo_epi16(red, red)),
                                   _mm_add_epi16(lumaHigh, _mm_unpackhi_epi16(red, red)));
        const __m128i g8 = toBytes(_mm_sub_epi16(lumaLow, _mm_unpacklo_epi16(green, green)),
                                   _mm_sub_epi16(lumaHigh, _mm_unpackhi_epi16(green, green)));
        const __m128i b8 = toBytes(_mm_add_epi16(lumaLow, _mm_unpacklo_epi16(blue, blue)),
                                   _mm_add_epi16(lumaHigh, _mm_unpackhi_epi16(blue, blue)));

        // Memory order B, G, R, A: RGB32 on a little-endian machine.
        const __m128i bgLow = _mm_unpacklo_epi8(b8, g8);
        const __m128i bgHigh = _mm_unpackhi_epi8(b8, g8);
        const __m128i raLow = _mm_unpacklo_epi8(r8, opaque);
        const __m128i raHigh = _mm_unpackhi_epi8(r8, opaque);
        __m128i* target = reinterpret_cast<__m128i*>(out + x);
        // Interleaving the B G pairs with the R A pairs gives four pixels per store, so sixteen
        // pixels take four 16-byte stores.
        _mm_storeu_si128(target, _mm_unpacklo_epi16(bgLow, raLow));
        _mm_storeu_si128(target + 1, _mm_unpackhi_epi16(bgLow, raLow));
        _mm_storeu_si128(target + 2, _mm_unpacklo_epi16(bgHigh, raHigh));
        _mm_storeu_si128(target + 3, _mm_unpackhi_epi16(bgHigh, raHigh));
    }
    return x;
}
#endif

} // namespace

void yuv420ToRgb32(const Yuv420Picture& picture, QImage& out)
{
    // An image already of the right size and format is reused rather than reallocated.
    if (out.size() != picture.size || out.format() != QImage::Format_RGB32)
        out = QImage(picture.size, QImage::Format_RGB32);
    // A failed allocation leaves a null image, which videoFrameToImage reports through
    // out.isNull().
    if (out.isNull())
        return;
    const Coefficients k = coefficientsFor(picture.matrix, picture.fullRange);
    const int width = picture.size.width();
    for (int row = 0; row < picture.size.height(); ++row) {
        const uchar* y = picture.y + row * picture.yStride;
        // Rows 2n and 2n + 1 share chroma row n. For 4:2:2, describeInPlace doubles chromaStride,
        // so every other chroma row is skipped.
        const qsizetype chromaRow = (row / 2) * picture.chromaStride;
        const uchar* u = picture.u + chromaRow;
        const uchar* v = picture.v + chromaRow;
        auto* target = reinterpret_cast<quint32*>(out.scanLine(row));
        int done = 0;
#if defined(__SSE2__) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        done = convertRowSse2(k, y, u, v, picture.chromaStep, width, target);
#endif
        convertRowPlain(k, y, u, v, picture.chromaStep, done, width, target);
    }
}

} // namespace media
