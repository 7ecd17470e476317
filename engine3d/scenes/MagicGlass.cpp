// Cut-corner glass panes carrying the pictures turn in the air and catch the light.
#include <cmath>

#include "render/MeshBuilder.h"
#include "scenes/SceneCatalogue.h"

using namespace scene_util;

namespace {

// Seconds of travel between picture changes. All panes switch together.
constexpr double kPictureTime = 8.0;

class MagicGlass : public Scene {
public:
    void setUp(Renderer& r) override
    {
        backdrop_ = r.gradient(QColor(0, 60, 70), QColor(0, 8, 20));
        // Panes come from maxBlocks, clamped to 1..9.
        panes_ = qBound(1, r.profile().maxBlocks, 9);
        pane_ = r.mesh(shapes::panel(1, 1, 6, 6));
    }

    Camera camera(const SceneTime&) const override { return {{0, 0.3f, 10.5f}, {0, 0, 0}}; }

    Lighting lighting(const SceneTime& time) const override
    {
        const float angle = float(time.motion * 0.6);
        return {{0.55f, 0.6f, 0.62f}, {{{std::cos(angle) * 8, 4, 6 + std::sin(angle) * 3}, {1.2f, 1.2f, 1.25f}}}};
    }

    void draw(Renderer& r, const SceneTime& time) override
    {
        r.drawBackdrop(backdrop_);
        QList<Point> motes;
        for (int i = 0; i < 80; ++i) {
            // Motes drift up 0.3 per unit of motion and wrap within 12 units, from y = -6 to 6.
            const float y = float(std::fmod(hash(i) * 12 + time.motion * 0.3, 12.0)) - 6;
            motes << Point{{(hash(i + 40) - 0.5f) * 18, y, (hash(i + 80) - 0.5f) * 8 - 3}, {0.6f, 1, 1, 0.5f}, 0.06f};
        }
        r.drawPoints(motes, true);
        // The column count is 1 or 2 for up to 2 panes, 2 for 3 or 4 panes, and 3 for 5 to 9. rows
        // rounds up, so 5 panes give 3 columns and 2 rows.
        const int columns = panes_ <= 2 ? panes_ : (panes_ <= 4 ? 2 : 3);
        const int rows = (panes_ + columns - 1) / columns;
        for (int pane = 0; pane < panes_; ++pane) {
            const int column = pane % columns, row = pane / columns;
            // The grid is centred on the origin: columns are 4.2 apart and rows are 3.3 apart,
            // counting down from the top.
            const QVector3D at((column - (columns - 1) / 2.0f) * 4.2f, ((rows - 1) / 2.0f - row) * 3.3f,
                               float(std::sin(time.motion * 0.5 + pane)) * 0.8f);
            const float yaw = float(std::sin(time.motion * 0.45 + pane * 1.3) * 50);
            const float pitch = float(std::sin(time.motion * 0.31 + pane) * 12);
            Material glass = r.pictureMaterial(int(time.travel / kPictureTime) * panes_ + pane);
            // maskBlack is raised to at least 0.04, never lowered.
            glass.maskBlack = std::max(glass.maskBlack, 0.04f);
            glass.specular = 0.9f;
            // sweep cycles through 0..1, staggered by 0.37 per pane. The glint's x moves from -0.6
            // to 2.6 at a fixed y of 0.55.
            const float sweep = float(std::fmod(time.motion * 0.35 + pane * 0.37, 1.0));
            glass.glint = QVector2D(-0.6f + sweep * 3.2f, 0.55f);
            r.draw(*pane_, place(at, {pitch, yaw, 0}, {3.5f, 2.65f, 1}), glass);
        }
    }

private:
    QOpenGLTexture* backdrop_ = nullptr;
    Mesh* pane_ = nullptr;
    int panes_ = 4;
};

} // namespace

std::unique_ptr<Scene> makeMagicGlass() { return std::make_unique<MagicGlass>(); }
