#include "transitions/TransitionRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include <QImage>

#include "transitions/EffectTable.h"
#include "transitions/EffectCache.h"
#include "transitions/Families.h"
#include "transitions/PixelBlocks.h"
#include "transitions/RowBands.h"

namespace transitions {

namespace {

struct Effect {
    int number;
    DrawEffect draw;
    Params params;
};

constexpr Params Down{.dx = 0, .dy = 1}, Up{.dx = 0, .dy = -1};
constexpr Params Left{.dx = -1, .dy = 0}, Right{.dx = 1, .dy = 0};
constexpr Params LeftDown{.dx = -1, .dy = 1}, LeftUp{.dx = -1, .dy = -1};
constexpr Params RightDown{.dx = 1, .dy = 1}, RightUp{.dx = 1, .dy = -1};
// Centred effects: "horizontal" works on a horizontal band (it changes in
// height), "vertical" on a vertical band, a box or quad on both axes.
constexpr Params HorizontalIn{.dy = 1, .centred = true}, HorizontalOut{.dy = 1, .centred = true, .outward = true};
constexpr Params VerticalIn{.dx = 1, .centred = true}, VerticalOut{.dx = 1, .centred = true, .outward = true};
constexpr Params BoxIn{.dx = 1, .dy = 1, .centred = true};
constexpr Params BoxOut{.dx = 1, .dy = 1, .centred = true, .outward = true};
constexpr Params Inward{}, Outward{.outward = true};
constexpr Params Plain{};

constexpr Params variant(int v) { return Params{.variant = v}; }

// Indexed by effect number; the names are those of the effect table.
constexpr std::array<Effect, EffectCount> Effects = {{
    {0, skipHorizontal, Plain},          // Skip horizontal
    {1, skipVertical, Plain},            // Skip verticalical
    {2, skipRectangles, Plain},          // Skip rectangles
    {3, skipDiagonals, Plain},           // Skip diagonals
    {4, skipDiagonalSquares, Plain},     // Skip diagonal squares
    {5, keepRect, BoxIn},                // Box in
    {6, revealRect, BoxOut},             // Box out
    {7, blinds, Down},                   // Blinds horizontal
    {8, blinds, Right},                  // Blinds vertical
    {9, dissolve, Plain},                // Dissolve
    {10, dissolveBands, Down},           // Dissolve horizontal
    {11, dissolveBands, Right},          // Dissolve vertical
    {12, wind, Inward},                  // Wind in
    {13, wind, Outward},                 // Wind out
    {14, pour, Down},                    // Pour down
    {15, pour, Left},                    // Pour left
    {16, pour, Right},                   // Pour right
    {17, pour, Up},                      // Pour up
    {18, quadCover, Plain},              // Quad cover
    {19, quadUncover, Plain},            // Quad uncover
    {20, diamondWipe, BoxIn},            // Quad wipe in
    {21, diamondWipe, BoxOut},           // Quad wipe out
    {22, unfold, BoxOut},                // Quad unfold
    {23, fold, BoxIn},                   // Quad fold
    {24, quadCopies, variant(1)},        // Quad fold copy
    {25, quadExpand, Plain},             // Quad expand
    {26, quadShrink, Plain},             // Quad shrink
    {27, quadCopies, variant(0)},        // Quad shrink copy
    {28, sawtooth, Plain},               // Shape sawtooth
    {29, shape, variant(StarBurst)},     // Shape star bust
    {30, shape, variant(BroadStar)},     // Shape broad star
    {31, shape, variant(Parallelogram)}, // Shape parallelogram
    {32, shape, variant(LensUpright)},   // Shape lens 1
    {33, shape, variant(LensLying)},     // Shape lens 2
    {34, spiral, variant(0)},            // Shape spiralclockwise
    {35, spiral, variant(1)},            // Shape spiral anticlockwise
    {36, fold, Down},                    // Fold down
    {37, fold, Left},                    // Fold left
    {38, fold, Right},                   // Fold right
    {39, fold, Up},                      // Fold up
    {40, fold, HorizontalIn},            // Fold center horizontal
    {41, fold, VerticalIn},              // Fold center vertical
    {42, unfold, Down},                  // Unfold down
    {43, unfold, Left},                  // Unfold left
    {44, unfold, Right},                 // Unfold right
    {45, unfold, Up},                    // Unfold up
    {46, unfold, HorizontalOut},         // Unfold center horizontal
    {47, unfold, VerticalOut},           // Unfold center vertical
    {48, scaleOut, Down},                // Squash down
    {49, scaleOut, Left},                // Squash left
    {50, scaleOut, Right},               // Squash right
    {51, scaleOut, Up},                  // Squash up
    {52, scaleOut, HorizontalIn},        // Squash center horizontal
    {53, scaleOut, VerticalIn},          // Squash center vertical
    {54, scaleIn, Down},                 // Unsquash down
    {55, scaleIn, Left},                 // Unsquash left
    {56, scaleIn, Right},                // Unsquash right
    {57, scaleIn, Up},                   // Unsquash up
    {58, scaleIn, HorizontalOut},        // Unsquash center horizontal
    {59, scaleIn, VerticalOut},          // Unsquash center vertical
    {60, scaleOut, LeftDown},            // Shrink left down
    {61, scaleOut, LeftUp},              // Shrink left up
    {62, scaleOut, RightDown},           // Shrink right down
    {63, scaleOut, RightUp},             // Shrink right up
    {64, scaleOut, BoxIn},               // Shrink center
    {65, scaleIn, LeftDown},             // Expand left down
    {66, scaleIn, LeftUp},               // Expand left up
    {67, scaleIn, RightDown},            // Expand right down
    {68, scaleIn, RightUp},              // Expand right up
    {69, scaleIn, BoxOut},               // Expand center
    {70, zoom, BoxIn},                   // Zoom in
    {71, zoom, BoxOut},                  // Zoom out
    {72, zoom, Down},                    // Zoom down
    {73, zoom, Left},                    // Zoom left
    {74, zoom, Right},                   // Zoom right
    {75, zoom, Up},                      // Zoom up
    {76, zoom, LeftDown},                // Zoom left down
    {77, zoom, LeftUp},                  // Zoom left up
    {78, zoom, RightDown},               // Zoom right down
    {79, zoom, RightUp},                 // Zoom right up
    {80, push, Down},                    // Push down
    {81, push, Left},                    // Push left
    {82, push, Right},                   // Push right
    {83, push, Up},                      // Push up
    {84, cover, Down},                   // Cover down
    {85, cover, Left},                   // Cover left
    {86, cover, Right},                  // Cover right
    {87, cover, Up},                     // Cover up
    {88, cover, LeftDown},               // Cover left down
    {89, cover, LeftUp},                 // Cover left up
    {90, cover, RightDown},              // Cover right down
    {91, cover, RightUp},                // Cover right up
    {92, coverCentre, HorizontalIn},     // Cover center horizontal in
    {93, coverCentre, HorizontalOut},    // Cover center horizontal out
    {94, coverCentre, VerticalIn},       // Cover center vertical in
    {95, coverCentre, VerticalOut},      // Cover center vertical out
    {96, uncover, Down},                 // Uncover down
    {97, uncover, Left},                 // Uncover left
    {98, uncover, Right},                // Uncover right
    {99, uncover, Up},                   // Uncover up
    {100, uncover, LeftDown},            // Uncover left down
    {101, uncover, LeftUp},              // Uncover left up
    {102, uncover, RightDown},           // Uncover right down
    {103, uncover, RightUp},             // Uncover right up
    {104, uncoverCentre, HorizontalIn},  // Uncover center horizontal in
    {105, uncoverCentre, HorizontalOut}, // Uncover center horizontal out
    {106, uncoverCentre, VerticalIn},    // Uncover center vertical in
    {107, uncoverCentre, VerticalOut},   // Uncover center vertical out
    {108, revealRect, Down},             // Wipe down
    {109, revealRect, Left},             // Wipe left
    {110, revealRect, Right},            // Wipe right
    {111, revealRect, Up},               // Wipe up
    {112, diagonalWipe, LeftDown},       // Wipe left down
    {113, diagonalWipe, LeftUp},         // Wipe left up
    {114, diagonalWipe, RightDown},      // Wipe right down
    {115, diagonalWipe, RightUp},        // Wipe right up
    {116, revealRect, LeftDown},         // Wipe rect left down
    {117, revealRect, LeftUp},           // Wipe rect left up
    {118, revealRect, RightDown},        // Wipe rect right down
    {119, revealRect, RightUp},          // Wipe rect right up
    {120, keepRect, LeftDown},           // Crop left down
    {121, keepRect, LeftUp},             // Crop left up
    {122, keepRect, RightDown},          // Crop right down
    {123, keepRect, RightUp},            // Crop right up
    {124, keepRect, HorizontalIn},       // Wipe center horizontal in
    {125, revealRect, HorizontalOut},    // Wipe center horizontal out
    {126, keepRect, VerticalIn},         // Wipe center vertical in
    {127, revealRect, VerticalOut},      // Wipe center vertical out
    {128, clockWipe, variant(0)},        // Wipe clockwise
    {129, clockWipe, variant(1)},        // Wipe anticlockwise
    {130, none, Plain},                  // None
    {131, cut, Plain},                   // Cut
    {132, cutThroughBlack, Plain},       // Cut through black
    {133, fadeThroughBlack, Plain},      // Fade through black
}};

constexpr bool numberedInOrder()
{
    for (int i = 0; i < EffectCount; ++i)
        if (Effects[static_cast<size_t>(i)].number != i)
            return false;
    return true;
}
static_assert(numberedInOrder(), "the effect list must be indexed by effect number");

const Effect& effectFor(int number)
{
    return Effects[static_cast<size_t>(number >= 0 && number < EffectCount ? number : effects::NoneEffectNumber)];
}

bool isUsable(const FrameView& f)
{
    return f.pixels && f.width > 0 && f.height > 0 && f.stride >= f.width
        && static_cast<long long>(f.stride) * f.height <= 2 * MaxFramePixels
        && static_cast<long long>(f.width) * f.height <= MaxFramePixels;
}

bool sameSize(const FrameView& a, const FrameView& b) { return a.width == b.width && a.height == b.height; }

// The memory a frame's pixels occupy, first pixel to one past the last.
std::pair<const uint32_t*, const uint32_t*> extent(const FrameView& f)
{
    return {f.pixels, f.pixels + static_cast<size_t>(f.stride) * static_cast<size_t>(f.height - 1) + f.width};
}

bool overlap(const FrameView& a, const FrameView& b)
{
    const auto [a0, a1] = extent(a);
    const auto [b0, b1] = extent(b);
    return std::less<const uint32_t*>()(a0, b1) && std::less<const uint32_t*>()(b0, a1);
}

void copyFrame(const FrameView& src, const Frame& out)
{
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels + static_cast<size_t>(y) * static_cast<size_t>(out.stride),
                    src.pixels + static_cast<size_t>(y) * static_cast<size_t>(src.stride),
                    static_cast<size_t>(out.width) * 4);
}

} // namespace

TransitionRenderer::TransitionRenderer() : cache_(std::make_unique<EffectCache>()) {}

TransitionRenderer::~TransitionRenderer() = default;

bool TransitionRenderer::render(int effectNumber, FrameView from, FrameView to, double progress, int blockSize,
                                Frame out)
{
    const FrameView target(out);
    if (!isUsable(from) || !isUsable(to) || !isUsable(target) || !sameSize(from, to) || !sameSize(from, target)
        || overlap(target, from) || overlap(target, to))
        return false;
    const double p = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    if (p <= 0.0) {
        copyFrame(from, out);
        return true;
    }
    if (p >= 1.0) {
        copyFrame(to, out);
        return true;
    }
    const Effect& effect = effectFor(effectNumber);
    Scene scene{from, to, out, p, std::clamp(blockSize, 1, MaxBlockSize), cache_.get()};
    const long long pixels = static_cast<long long>(out.width) * out.height;
    scene.streamed = pixels >= streamedPixels_;
    if (rowThreads_ < 2 || pixels < splitPixels_) {
        effect.draw(scene, effect.params);
        streamFence();
        return true;
    }
    if (!bands_) // the threads start with the first frame that needs them
        bands_ = std::make_unique<RowBands>(rowThreads_);
    bands_->draw(out.height, [&](int firstRow, int endRow) {
        Scene band = scene;
        band.bandBegin = firstRow;
        band.bandEnd = endRow;
        effect.draw(band, effect.params);
        streamFence();
    });
    return true;
}

void TransitionRenderer::setRowThreads(int threads, long long minPixels)
{
    splitPixels_ = minPixels;
    threads = std::max(threads, 1);
    if (threads != rowThreads_)
        bands_.reset();
    rowThreads_ = threads;
}

bool TransitionRenderer::render(int effectNumber, const QImage& from, const QImage& to, double progress, int blockSize,
                                QImage& out)
{
    const FrameView fromView = viewOf(from);
    const FrameView toView = viewOf(to);
    if (!fromView.pixels || !toView.pixels || from.size() != to.size())
        return false;
    if (out.size() != from.size() || out.format() != from.format())
        out = QImage(from.size(), from.format());
    return render(effectNumber, fromView, toView, progress, blockSize, frameOf(out));
}

} // namespace transitions
