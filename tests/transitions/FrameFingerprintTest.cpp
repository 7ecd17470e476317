// Every effect's frames, fingerprinted: a change that makes an effect faster
// must leave each of its pixels as it was. The fingerprints below were taken
// from the renderer before its fast paths were added; a failure names the
// effect whose frames differ.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "transitions/EffectTable.h"
#include "transitions/TransitionRenderer.h"

using transitions::EffectCount;
using transitions::Frame;
using transitions::FrameView;
using transitions::TransitionRenderer;

namespace {

// Pictures whose every pixel differs from its neighbours, so a pixel taken
// from one place too far changes the fingerprint.
std::vector<uint32_t> scrambled(int width, int height, uint32_t seed)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    uint32_t state = seed;
    for (uint32_t& pixel : pixels) {
        state = state * 1664525u + 1013904223u;
        pixel = 0xFF000000u | state >> 8;
    }
    return pixels;
}

uint64_t fingerprint(uint64_t hash, const std::vector<uint32_t>& pixels)
{
    for (const uint32_t pixel : pixels) {
        hash ^= pixel;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

struct Size {
    int width, height;
};
// An odd size, a small even one, and one whose halves and quarters are whole.
constexpr std::array<Size, 3> Sizes{{{333, 211}, {640, 360}, {960, 540}}};
constexpr std::array<double, 4> Progresses{0.125, 0.3, 0.5, 0.77};

// One fingerprint for an effect: its frames at every size and progress, at the
// default effect size and at an uneven one, written past the caches or not.
uint64_t fingerprintOf(int effect, bool streamed)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const Size size : Sizes) {
        const auto from = scrambled(size.width, size.height, 1);
        const auto to = scrambled(size.width, size.height, 2);
        std::vector<uint32_t> out(from.size());
        TransitionRenderer renderer;
        renderer.setStreamedPixels(streamed ? 0 : transitions::MaxFramePixels + 1);
        for (const int blockSize : {transitions::DefaultBlockSize, 13})
            for (const double progress : Progresses) {
                const bool drawn = renderer.render(effect, FrameView{from.data(), size.width, size.height, size.width},
                                                   FrameView{to.data(), size.width, size.height, size.width},
                                                   progress, blockSize, Frame{out.data(), size.width, size.height, size.width});
                EXPECT_TRUE(drawn);
                hash = fingerprint(hash, out);
            }
    }
    return hash;
}

// clang-format off
constexpr std::array<uint64_t, EffectCount> Expected{{
    0x6b063fca28a59df9ull, // 0 Skip horizontal
    0xc37345c60408bf4ull, // 1 Skip verticalical
    0x74f6eb6c207ded25ull, // 2 Skip rectangles
    0xa5b1585fde78654full, // 3 Skip diagonals
    0x97b68569331ffceeull, // 4 Skip diagonal squares
    0x495e256d995de8b5ull, // 5 Box in
    0x3c96822938ec1605ull, // 6 Box out
    0xd781fd7cfab0485dull, // 7 Blinds horizontal
    0x251efb3b52b94516ull, // 8 Blinds vertical
    0x92d10f6796c876dbull, // 9 Dissolve
    0x8b43b2f1ea051bb9ull, // 10 Dissolve horizontal
    0x83ebc3c0311b20bfull, // 11 Dissolve vertical
    0x33e9ccdf7e02f46cull, // 12 Wind in
    0x7ce267d5d64ea760ull, // 13 Wind out
    0xdd38a612627fd600ull, // 14 Pour down
    0x8179fa1b57a86903ull, // 15 Pour left
    0x506400ba03cabb9ull, // 16 Pour right
    0x6796615ca03fc7d5ull, // 17 Pour up
    0x3aea09c737808e29ull, // 18 Quad cover
    0xc5dc726e327a58d9ull, // 19 Quad uncover
    0xc553185babba76d5ull, // 20 Quad wipe in
    0x58ffea2d79e7ae39ull, // 21 Quad wipe out
    0x79620c3d58f4c735ull, // 22 Quad unfold
    0x416de22f822119ull, // 23 Quad fold
    0x9f431fd16aa1728dull, // 24 Quad fold copy
    0x770b5e9d3dcf41c5ull, // 25 Quad expand
    0x3607a757db498dcdull, // 26 Quad shrink
    0xb2dff6510ab6b6b9ull, // 27 Quad shrink copy
    0xc22f1ab3f33f69eull, // 28 Shape sawtooth
    0x49e201c315d9f345ull, // 29 Shape star bust
    0x364f1c0fc2d4f155ull, // 30 Shape broad star
    0xdbeeb44718d3ddull, // 31 Shape parallelogram
    0x1e8ebc3092ee547dull, // 32 Shape lens 1
    0x851c659771da0adull, // 33 Shape lens 2
    0x373a6d9e02a5fa9aull, // 34 Shape spiralclockwise
    0x749e0dc6127bd0d4ull, // 35 Shape spiral anticlockwise
    0xedf54ff307a1b225ull, // 36 Fold down
    0xe5f242e5e36547a5ull, // 37 Fold left
    0x58596bc0ccb9c391ull, // 38 Fold right
    0xea890662ae5b5e05ull, // 39 Fold up
    0x2d79a1392d21b975ull, // 40 Fold center horizontal
    0x3f4e056ce0c5e05dull, // 41 Fold center vertical
    0x9982a080b8d987edull, // 42 Unfold down
    0x88e94caf94fb8bc1ull, // 43 Unfold left
    0x50781a3a724764adull, // 44 Unfold right
    0x48e4de314e8b1681ull, // 45 Unfold up
    0x916b22f1fde61629ull, // 46 Unfold center horizontal
    0x6fd38da3fd857f91ull, // 47 Unfold center vertical
    0x46f394d0542e0411ull, // 48 Squash down
    0xc27349541338f3dull, // 49 Squash left
    0x92f4945454ead31dull, // 50 Squash right
    0x8d8b0f0d2d6d0b69ull, // 51 Squash up
    0x68fbecaa596f0671ull, // 52 Squash center horizontal
    0x1ca5508f4eb52765ull, // 53 Squash center vertical
    0x2362a00d5441a545ull, // 54 Unsquash down
    0xc636946c9e4d3955ull, // 55 Unsquash left
    0x8e54c6045f2b83e5ull, // 56 Unsquash right
    0xfef0417d2d5ae7d9ull, // 57 Unsquash up
    0x2984560869a1fee9ull, // 58 Unsquash center horizontal
    0xe284354ce0fd33a5ull, // 59 Unsquash center vertical
    0x8132b8a4a920bf5ull, // 60 Shrink left down
    0xd6ab9464ccf1fa35ull, // 61 Shrink left up
    0x23ecaff5ed353dd1ull, // 62 Shrink right down
    0xaaed26cd581f939ull, // 63 Shrink right up
    0xa398d686276a9ba9ull, // 64 Shrink center
    0x40f1e5113eb02011ull, // 65 Expand left down
    0x52532bc93e7970dull, // 66 Expand left up
    0xb1cbcf023bef947dull, // 67 Expand right down
    0x581f0d2eebb59bddull, // 68 Expand right up
    0x80b9187048ed191ull, // 69 Expand center
    0x888e0867551a652dull, // 70 Zoom in
    0x9536eb0ce1e9f689ull, // 71 Zoom out
    0xeb9221eb295aaec5ull, // 72 Zoom down
    0xd738e6e8e81ed8e1ull, // 73 Zoom left
    0x74ef159e9cb53239ull, // 74 Zoom right
    0xc1b7c0c879dfe765ull, // 75 Zoom up
    0x16b120750fb5c481ull, // 76 Zoom left down
    0x89a7339f859b8d95ull, // 77 Zoom left up
    0x37110917e8ae9b2dull, // 78 Zoom right down
    0xc66ffd02cf699045ull, // 79 Zoom right up
    0x7d8d6ae1353f1cd9ull, // 80 Push down
    0x5f90a9941c79a751ull, // 81 Push left
    0x4774d742a47a1cdull, // 82 Push right
    0xf4301fac27975a45ull, // 83 Push up
    0xa522fa01a7b87e59ull, // 84 Cover down
    0xb438d748aabb8e99ull, // 85 Cover left
    0x8ea656d8dffeae9dull, // 86 Cover right
    0xe04b845283da7495ull, // 87 Cover up
    0x7a209f9943c9fec9ull, // 88 Cover left down
    0x788a01ddaacd0c9ull, // 89 Cover left up
    0x54ba9a42ef36825dull, // 90 Cover right down
    0x3e20b0d591493111ull, // 91 Cover right up
    0x3ca31f03289530e5ull, // 92 Cover center horizontal in
    0x9d2badbca5157639ull, // 93 Cover center horizontal out
    0x87cfe73a3dabf041ull, // 94 Cover center vertical in
    0xa2aa4ac69b134725ull, // 95 Cover center vertical out
    0x93239e7c24fcc73dull, // 96 Uncover down
    0x39574d777d753091ull, // 97 Uncover left
    0xc6a73fc754985019ull, // 98 Uncover right
    0xbd37424d69c786cdull, // 99 Uncover up
    0x61ce9ab63fad6661ull, // 100 Uncover left down
    0xd30caf1639060fe9ull, // 101 Uncover left up
    0x9ed674ceb4dc3309ull, // 102 Uncover right down
    0x1898d58c7651a969ull, // 103 Uncover right up
    0x2c5ab793dcfda8c5ull, // 104 Uncover center horizontal in
    0x122ec9f95d5b611dull, // 105 Uncover center horizontal out
    0xbace98e4032d5c25ull, // 106 Uncover center vertical in
    0xae48da1ca2933479ull, // 107 Uncover center vertical out
    0xde37f927598c0c5ull, // 108 Wipe down
    0x4eb90494aa13d495ull, // 109 Wipe left
    0x6ca6a9060459ea19ull, // 110 Wipe right
    0x2bb63f4df2c96369ull, // 111 Wipe up
    0x5d24f4e45d940f45ull, // 112 Wipe left down
    0xd69a77ee787b1f69ull, // 113 Wipe left up
    0xba47208faa54e929ull, // 114 Wipe right down
    0xf1ab0c64cdd55d75ull, // 115 Wipe right up
    0xda4104b6dab3299dull, // 116 Wipe rect left down
    0x69c29d405c565fe5ull, // 117 Wipe rect left up
    0x610819edd3b49cd5ull, // 118 Wipe rect right down
    0x943a4b28ed026f89ull, // 119 Wipe rect right up
    0x2e50f70c604f3945ull, // 120 Crop left down
    0xa7e1c43bb0600e61ull, // 121 Crop left up
    0x8be1c15d97faf0c5ull, // 122 Crop right down
    0xcbd6dbde6d0a4145ull, // 123 Crop right up
    0x83498442a0fedf2dull, // 124 Wipe center horizontal in
    0x932666330abc6265ull, // 125 Wipe center horizontal out
    0x55f50fff0eed7d2dull, // 126 Wipe center vertical in
    0x7558d772df4b43c1ull, // 127 Wipe center vertical out
    0xfd7017232bb75dc9ull, // 128 Wipe clockwise
    0xc755492a88d86ba9ull, // 129 Wipe anticlockwise
    0xcf9a6c7e1ff3d90dull, // 130 None
    0xcb32727b0de583c5ull, // 131 Cut
    0x169e94f4419d25a1ull, // 132 Cut through black
    0xc699a7f5b78c75b5ull, // 133 Fade through black
}};
// clang-format on

} // namespace

TEST(FrameFingerprint, EveryEffectDrawsThePixelsItAlwaysDrew)
{
    for (int effect = 0; effect < EffectCount; ++effect) {
        const int row = effects::rowOfEffectNumber(effect);
        const std::string name = row >= 0 ? effects::rows()[static_cast<size_t>(row)].name : "?";
        for (const bool streamed : {false, true}) {
            const uint64_t actual = fingerprintOf(effect, streamed);
            EXPECT_EQ(actual, Expected[static_cast<size_t>(effect)])
                << "effect " << effect << " (" << name << ")" << (streamed ? ", streamed," : "") << " fingerprint 0x"
                << std::hex << actual << "ull";
        }
    }
}
