// Pictures ride on the bars of a spectrum display that rise and fall in a beat.
#include <cmath>

#include "render/MeshBuilder.h"
#include "scenes/SceneCatalogue.h"

using namespace scene_util;

namespace {

// An odd count, so bar 8 sits at the centre.
constexpr int kBars = 17;
constexpr float kFloor = -3.2f;
constexpr double kPictureTime = 6.0;

class SpectrumAnalysis : public Scene {
public:
    void setUp(Renderer& r) override
    {
        riders_ = qBound(1, r.profile().maxBlocks, 6);
        floor_ = r.mesh(shapes::panel(40, 30, 20, 15));
    }

    QColor background() const override { return QColor(5, 8, 26); } // plain: a painted sky costs a whole-screen pass

    Camera camera(const SceneTime&) const override { return {{0, 2.2f, 14.5f}, {0, 0.6f, 0}}; }

    Lighting lighting(const SceneTime&) const override
    {
        return {{0.5f, 0.5f, 0.55f}, {{{0, 8, 10}, {0.8f, 0.8f, 0.9f}}}};
    }

    void draw(Renderer& r, const SceneTime& time) override
    {
        Material floor;
        floor.tint = {0.08f, 0.1f, 0.2f, 1};
        r.draw(*floor_, place({0, kFloor, -5}, {-90, 0, 0}), floor);
        for (int bar = 0; bar < kBars; ++bar)
            drawBar(r, bar, level(bar, time.motion));
        for (int rider = 0; rider < riders_; ++rider) {
            // A single rider takes the middle bar; otherwise riders spread from bar 1 to bar 15.
            // With 5 riders the bars are 1, 4, 8, 11 and 15, because the integer division
            // truncates.
            const int bar = riders_ == 1 ? kBars / 2 : 1 + rider * (kBars - 3) / (riders_ - 1);
            const float top = kFloor + level(bar, time.motion);
            // The 0.21 offset per rider staggers when each rider's picture changes.
            const int round = int(std::floor(time.travel / kPictureTime + rider * 0.21));
            // The picture floats 1 unit above its bar's top and tips 6 degrees about x.
            const QMatrix4x4 model = place({barX(bar), top + 1.0f, 0.5f}, {-6, 0, 0}, {2.5f, 1.85f, 1});
            r.draw(r.panel(), model, r.pictureMaterial(round * riders_ + rider));
        }
    }

private:
    // Bar 8 is at x 0; bars are 0.92 apart, so bar 0 is at −7.36.
    static float barX(int bar) { return (bar - (kBars - 1) / 2.0f) * 0.92f; }

    // The bar's height at moment `t`: a beat of two a second over moving bands.
    static float level(int bar, double t)
    {
        // The phase runs 0 to 1 twice a second, so the beat jumps to 1 and decays to about 0.018
        // before the next one.
        const double beat = std::exp(-std::fmod(t * 2, 1.0) * 4);
        const double band = 0.5 + 0.5 * std::sin(bar * 0.7 + t * 3.1);
        const double ripple = 0.6 + 0.4 * std::sin(bar * 1.3 - t * 1.7);
        const double bass = bar < 5 ? 0.4 * beat : 0.0;
        // The product term stays within 0..1 and bass adds at most 0.4 on bars 0 to 4, so heights
        // lie between 0.4 and 5.44.
        return float(0.4 + 3.6 * ((0.3 + 0.7 * beat) * band * ripple + bass));
    }

    void drawBar(Renderer& r, int bar, float height) const
    {
        Material meter;
        meter.texture = r.entity();
        // Colour runs from green at height 0 to red at 4.5 and above. A renderer texture is shown
        // untinted instead.
        const float heat = std::clamp(height / 4.5f, 0.0f, 1.0f);
        meter.tint = r.entity() ? QVector4D(1, 1, 1, 1) : QVector4D(heat, 1 - heat * 0.7f, 0.2f, 1);
        meter.lit = false;
        // The cube's centre is raised by half the height, and it is stretched to that height.
        r.draw(r.cube(), place({barX(bar), kFloor + height / 2, -0.4f}, {}, {0.75f, height, 0.75f}), meter);
        Material peak;
        peak.tint = {1, 1, 1, 1};
        peak.lit = false;
        // A thin white cap floats 0.25 above the bar's top.
        r.draw(r.cube(), place({barX(bar), kFloor + height + 0.25f, -0.4f}, {}, {0.75f, 0.08f, 0.75f}), peak);
    }
    Mesh* floor_ = nullptr;
    int riders_ = 5;
};

} // namespace

std::unique_ptr<Scene> makeSpectrumAnalysis() { return std::make_unique<SpectrumAnalysis>(); }
