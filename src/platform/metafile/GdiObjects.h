#pragma once

#include <map>
#include <optional>
#include <set>
#include <variant>

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

// The drawing objects a metafile creates and selects, as the files describe them.
// Sizes are in logical units; the canvas turns them into Qt pens, brushes and fonts
// with the mapping in force when something is drawn.
namespace metafile {

namespace penstyle {
constexpr quint32 Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5,
                  InsideFrame = 6, UserStyle = 7, Alternate = 8;
constexpr quint32 StyleMask = 0x0F;
constexpr quint32 EndCapMask = 0x0F00, EndCapSquare = 0x0100, EndCapFlat = 0x0200;
constexpr quint32 JoinMask = 0xF000, JoinBevel = 0x1000, JoinMiter = 0x2000;
constexpr quint32 Geometric = 0x00010000;
} // namespace penstyle

struct PenSpec {
    quint32 style = penstyle::Solid;   // style, end cap and join bits as the file gives them
    double width = 0;                  // 0: one device pixel
    QColor color = Qt::black;
    QList<double> userDashes;          // PS_USERSTYLE lengths, logical units
};

struct BrushSpec {
    enum class Kind { Solid, Null, Hatched, Pattern };
    Kind kind = Kind::Solid;
    QColor color = Qt::white;
    quint32 hatch = 0;                 // HS_* for hatched brushes
    QImage pattern;                    // for pattern brushes
};

struct FontSpec {
    qint32 height = 0;                 // < 0: character height, > 0: cell height, 0: default
    qint32 width = 0;                  // average character width, 0: natural
    qint32 escapement = 0;             // tenths of a degree, counter-clockwise
    qint32 weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint8 charSet = 0;
    QString face;
};

// A region as the rectangles it is made of, in logical units.
struct RegionSpec {
    QList<QRectF> rects;
};

// Palettes take a slot in the object table but change nothing here.
struct OtherObject {};

using GdiObject = std::variant<PenSpec, BrushSpec, FontSpec, RegionSpec, OtherObject>;

// The metafile's object table. WMF puts each new object in the lowest free slot;
// EMF names the slot itself.
class ObjectTable {
public:
    static constexpr quint32 MaxSlots = 65535;

    std::optional<quint32> addAtLowestFree(GdiObject object);
    bool put(quint32 index, GdiObject object);
    const GdiObject* find(quint32 index) const;
    void remove(quint32 index);

private:
    std::map<quint32, GdiObject> objects_;
    std::set<quint32> freedSlots_;     // slots below nextFresh_ that are empty again
    quint32 nextFresh_ = 0;
};

} // namespace metafile
