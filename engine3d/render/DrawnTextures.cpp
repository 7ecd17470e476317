/*
 * Generates the engine's textures procedurally, one pixel at a time, with eachPixel sampling a
 * colour function at each pixel centre in 0..1 coordinates. Most patterns build on a hashed
 * lattice value, its smoothed interpolation (noise) and a sum of octaves (fbm), whose lattice
 * wraps after exactly one unit of u and v. mix blends two colours with a clamped factor, so
 * patterns may push factors past 0..1 to saturate at either end.
 */
#include "render/DrawnTextures.h"

#include <QPainter>
#include <QtMath>

#include <cmath>
#include <cstdint>
#include <functional>

namespace drawn {

namespace {

// Smooth value noise on a lattice that wraps every `period` cells, so textures tile.
float latticeValue(int x, int y, int period)
{
    // Double modulo folds negative cells into 0..period-1, e.g. -1 with period 4 gives 3, so the
    // lattice repeats both ways.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // Hashes the wrapped cell into 32 bits; unsigned overflow wraps by definition, so the result
    // depends only on the cell.
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

float noise(float x, float y, int period)
{
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    // Smoothstep 3t² − 2t³ gives zero slope at cell edges, hiding the lattice; fx = 0.5 still
    // weighs 0.5.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = latticeValue(x0, y0, period) * (1 - sx) + latticeValue(x0 + 1, y0, period) * sx;
    const float bottom = latticeValue(x0, y0 + 1, period) * (1 - sx) + latticeValue(x0 + 1, y0 + 1, period) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Fractal noise in 0..1 at u, v in 0..1 (tiling).
float fbm(float u, float v, int octaves = 5, int base = 4)
{
    // Each octave doubles the period and halves the amplitude; u * period spans exactly period
    // cells, so each octave wraps at u = 1. Dividing by the summed amplitudes (0.96875 for five)
    // keeps the result in 0..1.
    float sum = 0, amplitude = 0.5f, total = 0;
    int period = base;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += amplitude * noise(u * period, v * period, period);
        total += amplitude;
        amplitude *= 0.5f;
        period *= 2;
    }
    return sum / total;
}

QColor mix(const QColor& a, const QColor& b, float t)
{
    // Clamping lets callers pass factors like (cloud - 0.5) * 3 and saturate at either colour.
    t = qBound(0.0f, t, 1.0f);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

QImage eachPixel(int size, const std::function<QColor(float u, float v)>& colour)
{
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x)
            line[x] = colour((x + 0.5f) / size, (y + 0.5f) / size).rgb();
    }
    return image;
}

} // namespace

QImage wallTiles()
{
    // Eight brick rows of four bricks, odd rows shifted half a brick; the first 4% of each brick
    // across and 8% down is mortar.
    return eachPixel(256, [](float u, float v) {
        const float row = std::floor(v * 8);
        const float shifted = u * 4 + (int(row) % 2 ? 0.5f : 0);
        const float inBrickX = shifted - std::floor(shifted), inBrickY = v * 8 - row;
        const bool mortar = inBrickX < 0.04f || inBrickY < 0.08f;
        const float grain = fbm(u, v, 4, 8);
        if (mortar)
            return mix(QColor(190, 184, 170), QColor(150, 145, 135), grain);
        const float tone = latticeValue(int(std::floor(shifted)), int(row), 1024);
        return mix(QColor(150, 70, 50), QColor(190, 110, 75), tone * 0.6f + grain * 0.4f);
    });
}

QImage topHat()
{
    return eachPixel(256, [](float u, float v) {
        const float grain = fbm(u, v, 4, 16);
        if (v > 0.55f && v < 0.72f)
            return mix(QColor(150, 10, 20), QColor(210, 40, 50), grain);
        return mix(QColor(12, 12, 16), QColor(45, 45, 55), grain);
    });
}

QImage flagPole()
{
    return eachPixel(128, [](float u, float v) {
        // Scaling u by 0.1 stretches the noise along u into streaks; the cosine is brightest at u
        // = 0 and 1 and darkest at 0.5, like a lit rod.
        const float brushed = fbm(u * 0.1f, v, 3, 32);
        const float sheen = 0.5f + 0.5f * std::cos(u * 2 * float(M_PI));
        return mix(QColor(120, 120, 130), QColor(235, 235, 245), sheen * 0.7f + brushed * 0.3f);
    });
}

QImage meterBars()
{
    return eachPixel(128, [](float, float v) {
        // v = 0 is the top row, so the bottom reads level 0 (green) and the top level 1 (red),
        // turning amber-to-red above 0.6.
        const float level = 1 - v;
        const bool gap = std::fmod(v * 16, 1.0f) < 0.18f;
        QColor colour = level < 0.6f ? mix(QColor(20, 200, 60), QColor(200, 230, 30), level / 0.6f)
                                     : mix(QColor(240, 200, 20), QColor(240, 40, 30), (level - 0.6f) / 0.4f);
        return gap ? colour.darker(300) : colour;
    });
}

QImage mirrorFacets()
{
    return eachPixel(256, [](float u, float v) {
        const int cx = int(u * 32), cy = int(v * 16);
        const float fx = u * 32 - cx, fy = v * 16 - cy;
        // The first 10% of each of the 32 × 16 facets, left and top, is a dark seam; each facet
        // gets its own hashed brightness.
        if (fx < 0.1f || fy < 0.1f)
            return QColor(40, 40, 50);
        const float tone = latticeValue(cx, cy, 4096);
        return mix(QColor(120, 125, 140), QColor(255, 255, 255), tone);
    });
}

QImage marble()
{
    return eachPixel(256, [](float u, float v) {
        const float turbulence = fbm(u, v, 5, 4);
        // abs(sin) is 0 on each diagonal vein, bent by turbulence; pow(…, 0.35) narrows the dark
        // part, as 0.1 becomes about 0.45.
        const float vein = std::abs(std::sin((u * 3 + v * 2 + turbulence * 4) * float(M_PI)));
        return mix(QColor(60, 70, 95), QColor(235, 235, 240), std::pow(vein, 0.35f));
    });
}

QImage hypnoticSpiral()
{
    return eachPixel(256, [](float u, float v) {
        const float stripe = std::sin((u * 6 + v * 4) * 2 * float(M_PI));
        return stripe > 0 ? QColor(245, 245, 250) : QColor(60, 0, 90);
    });
}

QImage neonGrid()
{
    return eachPixel(256, [](float u, float v) {
        const float gx = std::abs(std::fmod(u * 8, 1.0f) - 0.5f), gy = std::abs(std::fmod(v * 8, 1.0f) - 0.5f);
        // gx, gy run 0..0.5 from each cell's centre; (2g)^24 stays near 0 except at cell edges,
        // e.g. 2g = 0.9 gives about 0.08, so only thin lines glow.
        const float line = std::max(std::pow(2 * gx, 24.0f), std::pow(2 * gy, 24.0f));
        return mix(QColor(5, 5, 25), QColor(40, 230, 255), line);
    });
}

QImage lava()
{
    return eachPixel(256, [](float u, float v) {
        const float heat = fbm(u, v, 5, 4);
        const float crust = fbm(u + 0.37f, v + 0.11f, 4, 8);
        // Heat above about 0.69 saturates at yellow, since 1.8 × 0.69^1.6 ≈ 1.
        const QColor glow = mix(QColor(200, 30, 0), QColor(255, 220, 60), std::pow(heat, 1.6f) * 1.8f);
        // Crust above 0.58 darkens the glow, fully by 0.58 + 1/6 ≈ 0.75.
        return mix(glow, QColor(40, 15, 10), crust > 0.58f ? (crust - 0.58f) * 6 : 0);
    });
}

QImage carvedStone()
{
    return eachPixel(256, [](float u, float v) {
        const float grain = fbm(u, v, 5, 8);
        const float row = std::floor(v * 4);
        const float column = u * 2 + (int(row) % 2 ? 0.5f : 0);
        const float inX = column - std::floor(column), inY = v * 4 - row;
        const bool joint = inX < 0.03f || inY < 0.05f;
        const QColor stone = mix(QColor(95, 85, 65), QColor(165, 150, 115), grain);
        return joint ? stone.darker(220) : stone;
    });
}

QImage sunSurface()
{
    return eachPixel(256, [](float u, float v) {
        const float cells = fbm(u, v, 5, 8);
        return mix(QColor(255, 120, 10), QColor(255, 250, 190), std::pow(cells, 1.3f) * 1.5f);
    });
}

QImage canopyStripes()
{
    return eachPixel(128, [](float u, float) {
        return int(u * 16) % 2 ? QColor(230, 40, 50) : QColor(250, 240, 220);
    });
}

QImage accretionDisc()
{
    return eachPixel(256, [](float u, float v) {
        const float x = u - 0.5f, y = v - 0.5f;
        // Radius is 0 at the centre and 1 at each edge's midpoint; beyond 1 the swirl factor is
        // zeroed, leaving the dark background.
        const float radius = std::sqrt(x * x + y * y) * 2;
        const float angle = std::atan2(y, x);
        const float swirl = fbm(angle / (2 * float(M_PI)) + radius * 0.8f, radius, 4, 8);
        const float heat = qBound(0.0f, 1.25f - radius, 1.0f);
        const QColor hot = mix(QColor(120, 20, 5), QColor(255, 200, 110), heat);
        return mix(QColor(10, 0, 0), hot, swirl * 1.4f * (radius < 1 ? 1 : 0));
    });
}

QImage basalt()
{
    return eachPixel(256, [](float u, float v) {
        const float grain = fbm(u, v, 5, 8);
        // Cracks lie where a second noise field passes within 0.02 of 0.5.
        const float crack = std::abs(fbm(u + 0.5f, v, 3, 4) - 0.5f);
        const QColor rock = mix(QColor(25, 18, 16), QColor(80, 55, 45), grain);
        return crack < 0.02f ? QColor(255, 90, 20) : rock;
    });
}

QImage cloudySky()
{
    return eachPixel(256, [](float u, float v) {
        const QColor sky = mix(QColor(40, 110, 210), QColor(170, 210, 245), v);
        const float cloud = fbm(u, v * 2, 5, 4);
        // Clouds appear where noise exceeds 0.5 and turn fully white at 0.5 + 1/3.
        return mix(sky, QColor(255, 255, 255), (cloud - 0.5f) * 3.0f);
    });
}

} // namespace drawn
