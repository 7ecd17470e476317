/*
 * Renders small drawings through metafile::renderMetafile and checks pixels. Script states each
 * drawing once, and WmfScript and EmfScript turn the same calls into WMF or EMF records through
 * the builders, so every entry of drawingCases runs against both formats. The parameterised test
 * renders at 200 x 200, scales each probe from picture units by Scale, and then runs the optional
 * check on output pixels. The remaining tests build one file directly to cover restored device
 * contexts, paths, clipping, stock objects, Bezier curves and pattern brushes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "MetafileBuilder.h"
#include "MetafileTestSupport.h"
#include "platform/metafile/MetafilePlayer.h"

using namespace metafiletest;

namespace {

const QColor Red(255, 0, 0), Green(0, 255, 0), Blue(0, 0, 255), Yellow(255, 255, 0), White(255, 255, 255),
    Black(0, 0, 0);

// One drawing written as a WMF or as an EMF: a 100 x 100 unit picture.
class Script {
public:
    virtual ~Script() = default;
    // Implementations write a new object for each brush, pen or text call and select it at once.
    virtual void brush(const QColor& color, int style = 0, int hatch = 0) = 0;
    virtual void pen(const QColor& color, int width, int style = 0) = 0;
    virtual void rectangle(QRect r) = 0;
    virtual void ellipse(QRect r) = 0;
    virtual void pie(QRect box, QPoint start, QPoint end) = 0;
    virtual void polygon(const QPolygon& points) = 0;
    virtual void polyline(const QPolygon& points) = 0;
    virtual void text(QPoint at, const QString& text, int height, const QColor& color) = 0;
    virtual void dib(QRect destination, const QImage& image) = 0;
    virtual QByteArray bytes() const = 0;

    // Pen style 5 and brush style 1 are the values these helpers pass for drawing without an
    // outline and without a fill.
    void nullPen() { pen(Black, 0, 5); }
    void nullBrush() { brush(Black, 1); }
};

// WMF objects go to the lowest free slot; deleting after selecting keeps that slot 0.
class WmfScript : public Script {
public:
    WmfScript() : file_(hundredUnitWmf()) {}
    void brush(const QColor& color, int style, int hatch) override
    {
        file_.createBrush(color, style, hatch).selectObject(0).deleteObject(0);
    }
    void pen(const QColor& color, int width, int style) override
    {
        file_.createPen(color, width, style).selectObject(0).deleteObject(0);
    }
    // QRect's right and bottom are inclusive, and the records take one past them, so QRect(20, 20,
    // 60, 60) is written as 20, 20, 80, 80.
    void rectangle(QRect r) override { file_.rectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1); }
    void ellipse(QRect r) override { file_.ellipse(r.left(), r.top(), r.right() + 1, r.bottom() + 1); }
    void pie(QRect b, QPoint s, QPoint e) override
    {
        // Parameters in reverse: end point, start point, then the box's bottom, right, top and
        // left, each one past for bottom and right.
        file_.words(0x081A, {e.y(), e.x(), s.y(), s.x(), b.bottom() + 1, b.right() + 1, b.top(), b.left()});
    }
    void polygon(const QPolygon& points) override { file_.polygon(points); }
    void polyline(const QPolygon& points) override { file_.polyline(points); }
    void text(QPoint at, const QString& text, int height, const QColor& color) override
    {
        // The height is negated before writing, and the text goes out as Latin-1 bytes because the
        // WMF text record takes a byte array.
        file_.createFont(-height, "DejaVu Sans").selectObject(0).deleteObject(0);
        file_.setTextColor(color).setBkMode(1).textOut(at, text.toLatin1());
    }
    void dib(QRect d, const QImage& image) override { file_.stretchDib(d, packedDib24(image), image.size()); }
    QByteArray bytes() const override { return file_.finish(); }

private:
    WmfBuilder file_;
};

class EmfScript : public Script {
public:
    EmfScript() : file_(hundredPixelEmf()) {}
    void brush(const QColor& color, int style, int hatch) override
    {
        // Handles 1, 2 and 3 keep the brush, pen and font on separate handles.
        file_.createBrush(1, color, style, hatch).selectObject(1).deleteObject(1);
    }
    void pen(const QColor& color, int width, int style) override
    {
        file_.createPen(2, color, width, style).selectObject(2).deleteObject(2);
    }
    void rectangle(QRect r) override { file_.rectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1); }
    void ellipse(QRect r) override { file_.ellipse(r.left(), r.top(), r.right() + 1, r.bottom() + 1); }
    void pie(QRect b, QPoint s, QPoint e) override
    {
        // Unlike the WMF pie, the box and the start and end points go in forward order in 32-bit
        // fields.
        file_.record(47, Bytes().i32(b.left()).i32(b.top()).i32(b.right() + 1).i32(b.bottom() + 1)
                             .i32(s.x()).i32(s.y()).i32(e.x()).i32(e.y()));
    }
    // Polygons use the 16-bit point record and polylines the 32-bit one, so both point encodings
    // are exercised.
    void polygon(const QPolygon& points) override { file_.polygon16(points); }
    void polyline(const QPolygon& points) override { file_.polyline(points); }
    void text(QPoint at, const QString& text, int height, const QColor& color) override
    {
        file_.createFont(3, -height, "DejaVu Sans").selectObject(3).deleteObject(3);
        file_.setTextColor(color).setBkMode(1).textOut(at, text);
    }
    void dib(QRect d, const QImage& image) override
    {
        // Header and rows go in as separate arrays; stretchDibits works out their offsets.
        file_.stretchDibits(d, dibHeader(image.width(), image.height(), 24), dib24Rows(image), image.size());
    }
    QByteArray bytes() const override { return file_.finish(); }

private:
    EmfBuilder file_;
};

QImage fourColours()
{
    // Yellow sits bottom right, so that quadrant cannot be mistaken for the white background
    // around the image.
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, Red.rgb());
    image.setPixel(1, 0, Green.rgb());
    image.setPixel(0, 1, Blue.rgb());
    image.setPixel(1, 1, Yellow.rgb());
    return image;
}

constexpr int Scale = 2;   // pictures are drawn at 200 x 200

struct DrawingCase {
    const char* name;
    std::function<void(Script&)> draw;
    QList<Probe> probes;                                  // in picture units
    std::function<void(const QImage&)> check = nullptr;   // further checks, output pixels
};

// Probes are in 100-unit picture coordinates. In TwentyFourBitDib the 60-unit square at 20 splits
// at 50 into four 30-unit quadrants, one per source pixel. The pie runs from the 3 o'clock point
// (90, 50) to the 12 o'clock point (50, 10), and its probes expect only the upper right quarter
// filled.
const DrawingCase drawingCases[] = {
    {"FilledRectangle",
     [](Script& s) { s.nullPen(); s.brush(Red); s.rectangle(QRect(20, 20, 60, 60)); },
     {{{50, 50}, Red}, {{22, 22}, Red}, {{78, 78}, Red}, {{10, 10}, White}, {{90, 90}, White}, {{50, 90}, White}}},
    {"Ellipse",
     [](Script& s) { s.nullPen(); s.brush(Red); s.ellipse(QRect(10, 10, 80, 80)); },
     {{{50, 50}, Red}, {{50, 14}, Red}, {{14, 50}, Red}, {{14, 14}, White}, {{86, 86}, White}}},
    {"PieFromThreeToTwelveOClock",
     [](Script& s) { s.nullPen(); s.brush(Red); s.pie(QRect(10, 10, 80, 80), {90, 50}, {50, 10}); },
     {{{65, 35}, Red}, {{35, 35}, White}, {{35, 65}, White}, {{65, 65}, White}}},
    {"Polygon",
     [](Script& s) { s.nullPen(); s.brush(Blue); s.polygon(QPolygon({{10, 90}, {50, 10}, {90, 90}})); },
     {{{50, 70}, Blue}, {{50, 30}, Blue}, {{15, 20}, White}, {{85, 20}, White}}},
    {"ThickPolyline",
     [](Script& s) { s.pen(Blue, 6); s.polyline(QPolygon({{10, 50}, {90, 50}, {90, 10}})); },
     {{{50, 50}, Blue}, {{90, 30}, Blue}, {{50, 40}, White}, {{50, 60}, White}, {{50, 20}, White}}},
    {"OutlineWithNullBrush",
     [](Script& s) { s.pen(Black, 2); s.nullBrush(); s.rectangle(QRect(20, 20, 60, 60)); },
     {{{50, 50}, White}, {{20, 50}, Black}, {{50, 20}, Black}, {{10, 10}, White}}},
    {"HatchedBrushLeavesGapsWhite",
     [](Script& s) { s.nullPen(); s.brush(Blue, 2, 4); s.rectangle(QRect(0, 0, 100, 100)); },
     {},
     [](const QImage& image) {
         // Output pixels: 40..159 is picture 20..79 at Scale 2.
         const QRect area(40, 40, 120, 120);
         EXPECT_GT(countPixels(image, area, [](QRgb p) { return isNear(p, Blue, 10); }), 100);
         EXPECT_GT(countPixels(image, area, [](QRgb p) { return isNear(p, White, 10); }), 100);
     }},
    {"TextInTheSelectedColour",
     [](Script& s) { s.text({10, 30}, "Hello", 20, Red); },
     {},
     [](const QImage& image) {
         const auto reddish = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100; };
         // Text at picture y 30 lands at pixel 60. Red must appear in the band from 60 to 139 and
         // nowhere above pixel 55 or from pixel 150 down.
         EXPECT_GT(countPixels(image, QRect(20, 60, 180, 40 * Scale), reddish), 100);
         EXPECT_EQ(countPixels(image, QRect(0, 0, 200, 55), reddish), 0);
         EXPECT_EQ(countPixels(image, QRect(0, 150, 200, 50), reddish), 0);
     }},
    {"TwentyFourBitDib",
     [](Script& s) { s.dib(QRect(20, 20, 60, 60), fourColours()); },
     {{{22, 22}, Red}, {{48, 48}, Red}, {{52, 22}, Green}, {{22, 52}, Blue}, {{52, 52}, Yellow}, {{78, 78}, Yellow},
      {{10, 10}, White}, {{90, 90}, White}}},
    {"LaterShapesCoverEarlierOnes",
     [](Script& s) {
         s.nullPen();
         s.brush(Red);
         s.rectangle(QRect(0, 0, 100, 100));
         s.brush(Green);
         s.ellipse(QRect(25, 25, 50, 50));
     },
     {{{50, 50}, Green}, {{5, 5}, Red}, {{95, 50}, Red}}},
};

enum class Format { Wmf, Emf };

class MetafileDrawing : public ::testing::TestWithParam<std::tuple<Format, DrawingCase>> {};

TEST_P(MetafileDrawing, DrawsTheShapeWhereTheRecordsSay)
{
    const auto& [format, drawing] = GetParam();
    std::unique_ptr<Script> script;
    if (format == Format::Wmf)
        script = std::make_unique<WmfScript>();
    else
        script = std::make_unique<EmfScript>();
    drawing.draw(*script);

    QString error;
    // The error text is used only in the failure message.
    const QImage image = metafile::renderMetafile(script->bytes(), QSize(100 * Scale, 100 * Scale), &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    ASSERT_EQ(image.size(), QSize(100 * Scale, 100 * Scale));
    for (const Probe& probe : drawing.probes) {
        // Multiplying a QPoint by an int scales both coordinates, so probe (50, 50) reads pixel
        // (100, 100).
        const QRgb pixel = image.pixel(probe.at * Scale);
        EXPECT_TRUE(isNear(pixel, probe.expected))
            << "at " << probe.at.x() << "," << probe.at.y() << " pixel " << std::hex << pixel;
    }
    if (drawing.check)
        drawing.check(image);
}

INSTANTIATE_TEST_SUITE_P(
    BothFormats, MetafileDrawing,
    ::testing::Combine(::testing::Values(Format::Wmf, Format::Emf), ::testing::ValuesIn(drawingCases)),
    [](const auto& info) {
        // Gives names such as Wmf_Ellipse and Emf_Ellipse.
        return std::string(std::get<0>(info.param) == Format::Wmf ? "Wmf_" : "Emf_") + std::get<1>(info.param).name;
    });

TEST(MetafileDrawing, RestoreDcBringsBackTheBrushOfSaveDc)
{
    // Without deleteObject the blue brush takes slot 1 while red keeps slot 0. restoreDc(-1) steps
    // back one save, to the red selection, before the full-size rectangle is drawn.
    const QByteArray wmf = hundredUnitWmf()
                               .createBrush(Red).selectObject(0)
                               .saveDc()
                               .createBrush(Blue).selectObject(1)
                               .restoreDc(-1)
                               .rectangle(0, 0, 100, 100)
                               .finish();
    const QImage image = metafile::renderMetafile(wmf, QSize(100, 100), nullptr);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(isNear(image.pixel(50, 50), Red));
}

TEST(MetafileDrawing, EmfPathIsFilledWithTheBrush)
{
    // moveTo and lineTo between beginPath and endPath only build the outline; fillPath then fills
    // the 10..90 square with the selected red brush.
    const QByteArray emf = hundredPixelEmf()
                               .createBrush(1, Red).selectObject(1)
                               .beginPath()
                               .moveTo({10, 10}).lineTo({90, 10}).lineTo({90, 90}).lineTo({10, 90})
                               .endPath()
                               .fillPath()
                               .finish();
    const QImage image = metafile::renderMetafile(emf, QSize(100, 100), nullptr);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(isNear(image.pixel(50, 50), Red));
    EXPECT_TRUE(isNear(image.pixel(5, 50), White));
}

TEST(MetafileDrawing, EmfLinesInsideAPathAreNotDrawnUntilStroked)
{
    // The path is ended but never stroked or filled, so the centre must stay white.
    const QByteArray emf = hundredPixelEmf()
                               .createPen(2, Black, 4).selectObject(2)
                               .beginPath()
                               .moveTo({10, 50}).lineTo({90, 50})
                               .endPath()
                               .finish();
    const QImage image = metafile::renderMetafile(emf, QSize(100, 100), nullptr);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(isNear(image.pixel(50, 50), White));
}

TEST(MetafileDrawing, EmfClipRectangleLimitsLaterDrawing)
{
    // The clip keeps drawing to x below 50 until restoreDc(-1) undoes saveDc. The blue rectangle
    // drawn after that must reach past x = 50.
    const QByteArray emf = hundredPixelEmf()
                               .createBrush(1, Red).selectObject(1)
                               .saveDc()
                               .intersectClipRect(0, 0, 50, 100)
                               .rectangle(0, 0, 100, 100)
                               .restoreDc(-1)
                               .createBrush(4, Blue).selectObject(4)
                               .rectangle(60, 80, 100, 100)
                               .finish();
    const QImage image = metafile::renderMetafile(emf, QSize(100, 100), nullptr);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(isNear(image.pixel(25, 50), Red));
    EXPECT_TRUE(isNear(image.pixel(75, 50), White));
    EXPECT_TRUE(isNear(image.pixel(80, 90), Blue));   // the clip went with RestoreDC
}

TEST(MetafileDrawing, EmfStockObjectsAreSelectable)
{
    // The high bit marks a stock object index instead of a created handle.
    constexpr quint32 Stock = 0x80000000u;
    const QByteArray emf = hundredPixelEmf()
                               .selectObject(Stock | 4)    // BLACK_BRUSH
                               .selectObject(Stock | 8)    // NULL_PEN
                               .rectangle(0, 0, 50, 100)
                               .selectObject(Stock | 5)    // NULL_BRUSH
                               .selectObject(Stock | 7)    // BLACK_PEN
                               .rectangle(60, 10, 90, 90)
                               .finish();
    const QImage image = metafile::renderMetafile(emf, QSize(100, 100), nullptr);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(isNear(image.pixel(25, 50), Black));
    EXPECT_TRUE(isNear(image.pixel(75, 50), White));
    // x = 60 is the left edge of the second rectangle, outlined by the black pen while its inside
    // stays white.
    EXPECT_TRUE(isDark(image.pixel(60, 50)));
}

TEST(MetafileDrawing, EmfBezierPassesNearItsMiddleControlPoints)
{
    const QByteArray emf = hundredPixelEmf()
                               .createPen(2, Black, 4).selectObject(2)
                               .polyBezier16(QPolygon({{10, 80}, {10, 20}, {90, 20}, {90, 80}}))
                               .finish();
    const QImage image = metafile::renderMetafile(emf, QSize(100, 100), nullptr);
    ASSERT_FALSE(image.isNull());
    // A cubic from (10,80) with controls at y=20 peaks at y = 80 - 0.75 * 60 = 35 in the middle.
    EXPECT_TRUE(isDark(image.pixel(50, 35)));
    // y = 60 lies below the curve's peak at 35 and y = 22 above it, so the curve does not pass
    // through either point.
    EXPECT_TRUE(isNear(image.pixel(50, 60), White));
    EXPECT_TRUE(isNear(image.pixel(50, 22), White));
}

} // namespace

namespace {

// A pattern brush from a bitmap wider than the largest pattern is cut to that size, not padded
// out with black rows: a 300 x 1 red bitmap fills red.
TEST(MetafileDrawing, EmfWidePatternBrushIsCutNotPadded)
{
    // 300 red pixels make 900 bytes of row, already a multiple of four, so there is no padding.
    QImage stripe(300, 1, QImage::Format_RGB32);
    stripe.fill(Red);
    const QByteArray header = dibHeader(stripe.width(), stripe.height(), 24);
    const QByteArray rows = dib24Rows(stripe);
    // The header follows the 8-byte record start and six 32-bit fields at offset 32, and the rows
    // follow the header directly.
    const quint32 bitsAt = 32 + quint32(header.size());
    // The payload holds handle 5, a zero, then the offset and size of the header and of the rows.
    const QByteArray emf = hundredPixelEmf()
                               .record(94, Bytes().u32(5).u32(0).u32(32).u32(quint32(header.size())).u32(bitsAt)
                                               .u32(quint32(rows.size())).raw(header).raw(rows))
                               .selectObject(5)
                               .createPen(2, Red, 1, 5).selectObject(2) // no outline
                               .rectangle(10, 10, 90, 90)
                               .finish();
    const QImage image = metafile::renderMetafile(emf, QSize(100, 100), nullptr);
    ASSERT_FALSE(image.isNull());
    // Every pixel inside the rectangle, two pixels in from each edge, must be red.
    EXPECT_EQ(countPixels(image, QRect(12, 12, 76, 76), [](QRgb p) { return !isNear(p, Red); }), 0);
}

} // namespace
