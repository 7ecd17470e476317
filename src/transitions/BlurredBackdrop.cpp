#include "transitions/BlurredBackdrop.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace slides {
namespace {

constexpr int Shrink = 16;       // the blur works on a picture this many times smaller than the screen
constexpr int BlurPasses = 3;    // three box blurs come close to a Gaussian
constexpr uint32_t Darken = 150; // of 256: the backdrop keeps the photo's colours, well below its brightness

// One box blur along a line of `count` pixels `step` apart, edges repeated.
void blurLine(uint32_t* pixels, int count, int step, int radius, std::vector<uint32_t>& line)
{
    line.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        line[size_t(i)] = pixels[i * step];
    const auto at = [&](int i) { return line[size_t(std::clamp(i, 0, count - 1))]; };
    const uint32_t width = uint32_t(2 * radius + 1);
    uint32_t sum[3] = {0, 0, 0};
    for (int i = -radius; i <= radius; ++i)
        for (int c = 0; c < 3; ++c)
            sum[c] += (at(i) >> (8 * c)) & 0xFF;
    for (int i = 0; i < count; ++i) {
        pixels[i * step] = 0xFF000000u | (sum[2] / width) << 16 | (sum[1] / width) << 8 | (sum[0] / width);
        const uint32_t in = at(i + radius + 1), out = at(i - radius);
        for (int c = 0; c < 3; ++c)
            sum[c] += ((in >> (8 * c)) & 0xFF) - ((out >> (8 * c)) & 0xFF);
    }
}

void boxBlur(QImage& image, int radius)
{
    std::vector<uint32_t> line;
    auto* pixels = reinterpret_cast<uint32_t*>(image.bits());
    const int stride = int(image.bytesPerLine() / 4);
    for (int y = 0; y < image.height(); ++y)
        blurLine(pixels + qsizetype(y) * stride, image.width(), 1, radius, line);
    for (int x = 0; x < image.width(); ++x)
        blurLine(pixels + x, image.height(), stride, radius, line);
}

void darken(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t p = row[x];
            const uint32_t rb = (((p & 0xFF00FFu) * Darken) >> 8) & 0xFF00FFu;
            const uint32_t g = (((p & 0xFF00u) * Darken) >> 8) & 0xFF00u;
            row[x] = 0xFF000000u | rb | g;
        }
    }
}

} // namespace

QImage blurredBackdrop(const QImage& picture, QSize screen)
{
    if (picture.isNull() || screen.isEmpty())
        return {};
    const QSize small = (screen / Shrink).expandedTo(QSize(8, 8));
    // Covering the small screen, cut to its shape about the middle.
    const QImage covering = picture.scaled(small, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QImage blurred = covering
                         .copy((covering.width() - small.width()) / 2, (covering.height() - small.height()) / 2,
                               small.width(), small.height())
                         .convertToFormat(QImage::Format_RGB32);
    const int radius = std::max(1, std::max(small.width(), small.height()) / 24);
    for (int pass = 0; pass < BlurPasses; ++pass)
        boxBlur(blurred, radius);
    darken(blurred);
    return blurred.scaled(screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
}

} // namespace slides
