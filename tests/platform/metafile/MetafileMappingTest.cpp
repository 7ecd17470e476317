/*
 * Checks how renderMetafile places a metafile's drawing in the output image. Each MappingCase
 * builds a small WMF or EMF that paints one red area, renders it at a target size, and probes
 * output pixels for red or white. The NaturalSize cases pass an empty target and compare the image
 * size with what the header, or for a bare plain WMF the drawing, implies. mappingCases and
 * naturalSizeCases build every case up front, and the parameterised tests take their instance
 * names from each case's name field.
 */
#include <gtest/gtest.h>

#include "MetafileBuilder.h"
#include "MetafileTestSupport.h"
#include "platform/metafile/MetafilePlayer.h"

using namespace metafiletest;

namespace {

// White is what the probes expect outside the red area, because every picture is rendered on white
// paper, as ThePictureIsOnWhitePaper checks.
const QColor Red(255, 0, 0), White(255, 255, 255);

enum MapMode { MM_TEXT = 1, MM_LOMETRIC = 2, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };

// A red rectangle in a placeable WMF whose bounding box is 2000 x 1000 twips.
QByteArray twipsWmf(QPoint windowOrigin, QSize windowExtent, QRect redArea)
{
    // At 1440 units per inch the 2000 x 1000 box is twice as wide as it is tall, so a 400 x 400
    // target gives 400 x 200. The rectangle gets right()+1 and bottom()+1 because QRect's right
    // and bottom are inclusive: QRect(1000, 0, 1000, 1000) becomes 1000..2000.
    return WmfBuilder::placeable(QRect(0, 0, 2000, 1000), 1440)
        .setMapMode(MM_ANISOTROPIC)
        .setWindow(windowOrigin, windowExtent)
        .createPen(Red, 0, 5).selectObject(0)
        .createBrush(Red).selectObject(1)
        .rectangle(redArea.left(), redArea.top(), redArea.right() + 1, redArea.bottom() + 1)
        .finish();
}

// The builder is taken by value, so each case can chain its own mapping records first. left+width
// and top+height are passed, so QRect(0, 0, 500, 500) becomes 0..500.
QByteArray redRectangleIn(EmfBuilder file, QRect area)
{
    return file.createPen(1, Red, 0, 5).selectObject(1)
        .createBrush(2, Red).selectObject(2)
        .rectangle(area.left(), area.top(), area.left() + area.width(), area.top() + area.height())
        .finish();
}

// target is the size asked of renderMetafile and expectedSize is the size the image must have; a
// smaller expected size shows the aspect ratio was kept.
struct MappingCase {
    const char* name;
    QByteArray file;
    QSize target;
    QSize expectedSize;
    QList<Probe> probes;   // output pixels
};

QList<MappingCase> mappingCases()
{
    // rightHalf fits a 400 x 200 output whose right half is red: x 300 and 390 fall in it, x 100
    // and 190 in the white left half.
    const QList<Probe> rightHalf{{{300, 100}, Red}, {{390, 10}, Red}, {{100, 100}, White}, {{190, 190}, White}};
    const QList<Probe> topLeftQuarter{{{50, 50}, Red}, {{150, 50}, White}, {{50, 150}, White}, {{150, 150}, White}};
    // In WmfWindowWithUpwardYAxis, origin y 100 with extent -100 puts logical y 100 at the top and
    // 0 at the bottom. The rectangle's y 0..50 therefore fills output rows 100..200, and x 0..100
    // of 200 fills columns 0..200, hence red at 100,150 and white at 100,50.
    return {
        {"WmfWindowMatchingTheBoundingBox", twipsWmf({0, 0}, {2000, 1000}, QRect(1000, 0, 1000, 1000)),
         {400, 400}, {400, 200}, rightHalf},
        {"WmfWindowInOtherUnitsThanTheBoundingBox", twipsWmf({0, 0}, {200, 100}, QRect(100, 0, 100, 100)),
         {400, 400}, {400, 200}, rightHalf},
        {"WmfWindowWithShiftedOrigin", twipsWmf({-100, -50}, {200, 100}, QRect(0, -50, 100, 100)),
         {400, 400}, {400, 200}, rightHalf},
        {"WmfWindowWithUpwardYAxis", twipsWmf({0, 100}, {200, -100}, QRect(0, 0, 100, 50)),
         {400, 200}, {400, 200}, {{{100, 150}, Red}, {{100, 50}, White}, {{300, 150}, White}}},
        {"WmfIsotropicKeepsUnitsSquare",
         WmfBuilder::placeable(QRect(0, 0, 200, 100), 96)
             .setMapMode(MM_ISOTROPIC)
             .setWindow({0, 0}, {100, 100})
             .setViewport({0, 0}, {200, 100})
             .createBrush(Red).selectObject(0)
             .rectangle(0, 0, 100, 100)
             .finish(),
         {400, 200}, {400, 200}, {{{100, 100}, Red}, {{300, 100}, White}}},
        {"PlainWmfUsesItsWindowExtent",
         WmfBuilder::plain()
             .setMapMode(MM_ANISOTROPIC)
             .setWindow({0, 0}, {300, 150})
             .createBrush(Red).selectObject(0)
             .rectangle(150, 0, 300, 150)
             .finish(),
         {}, {300, 150}, {{{225, 75}, Red}, {{75, 75}, White}}},
        {"EmfAnisotropicWindowOntoViewport",
         redRectangleIn(
             hundredPixelEmf().setMapMode(MM_ANISOTROPIC).setWindowExt({1000, 1000}).setViewportExt({100, 100}),
             QRect(0, 0, 500, 500)),
         {200, 200}, {200, 200}, topLeftQuarter},
        {"EmfLowMetricModeTurnsTheYAxisUp",
         redRectangleIn(hundredPixelEmf().setMapMode(MM_LOMETRIC), QRect(0, -50, 50, 50)),
         {200, 200}, {200, 200}, topLeftQuarter},
        {"EmfWorldTransformScales",
         redRectangleIn(hundredPixelEmf().setWorldTransform(QTransform::fromScale(0.5, 0.5)), QRect(0, 0, 100, 100)),
         {200, 200}, {200, 200}, topLeftQuarter},
        {"EmfWorldTransformMoves",
         redRectangleIn(hundredPixelEmf().setWorldTransform(QTransform::fromTranslate(50, 50)), QRect(0, 0, 50, 50)),
         {200, 200}, {200, 200}, {{{150, 150}, Red}, {{50, 50}, White}, {{150, 50}, White}}},
        {"EmfTargetKeepsTheAspectRatio",
         redRectangleIn(EmfBuilder(QRect(0, 0, 200, 100), QRect(0, 0, 2000, 1000), QSize(1000, 1000), QSize(100, 100)),
                        QRect(100, 0, 100, 100)),
         {400, 400}, {400, 200}, rightHalf},
    };
}

class MetafileMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(MetafileMapping, PlacesTheDrawingInTheOutput)
{
    const MappingCase& c = GetParam();
    QString error;
    const QImage image = metafile::renderMetafile(c.file, c.target, &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    // Asserting the size first keeps the probes inside the image.
    ASSERT_EQ(image.size(), c.expectedSize);
    for (const Probe& probe : c.probes) {
        EXPECT_TRUE(isNear(image.pixel(probe.at), probe.expected))
            << "at " << probe.at.x() << "," << probe.at.y() << " pixel " << std::hex << image.pixel(probe.at);
    }
}

// Each instance is named after its case's name field, so those names must be unique valid test
// names.
INSTANTIATE_TEST_SUITE_P(Cases, MetafileMapping, ::testing::ValuesIn(mappingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct NaturalSizeCase {
    const char* name;
    QByteArray file;
    QSize expected;
};

QList<NaturalSizeCase> naturalSizeCases()
{
    // redBox only makes the file draw something; the size under test comes from the header.
    const auto redBox = [](WmfBuilder file) { return file.createBrush(Red).selectObject(0).rectangle(0, 0, 10, 10).finish(); };
    // 1440 x 720 units at 1440 per inch is 1 x 0.5 inch, which gives 96 x 48, and 2540 x 1270
    // hundredths of a millimetre is the same size. For 32000 x 100 at 96 per inch the width is
    // capped at 8192 and the height scaled alike: 100 x 8192 / 32000 = 25.6, expected as 26.
    return {
        {"PlaceableBoundsAtTheirUnitsPerInch", redBox(WmfBuilder::placeable(QRect(0, 0, 1440, 720), 1440)), {96, 48}},
        {"PlainWmfWindowExtent", redBox(WmfBuilder::plain().setWindow({0, 0}, {300, 150})), {300, 150}},
        {"EmfFrameInHundredthsOfAMillimetre",
         EmfBuilder(QRect(0, 0, 99, 49), QRect(0, 0, 2540, 1270), QSize(1000, 1000), QSize(100, 100)).finish(), {96, 48}},
        {"EmfWithoutFrameUsesBounds",
         EmfBuilder(QRect(0, 0, 200, 100), QRect(0, 0, 0, 0), QSize(960, 960), QSize(254, 254)).finish(), {200, 100}},
        {"HugeBoundsAreCapped", redBox(WmfBuilder::placeable(QRect(0, 0, 32000, 100), 96)), {8192, 26}},
    };
}

class MetafileNaturalSize : public ::testing::TestWithParam<NaturalSizeCase> {};

TEST_P(MetafileNaturalSize, FollowsTheHeader)
{
    const NaturalSizeCase& c = GetParam();
    QString error;
    // An empty QSize asks for the natural size.
    const QImage image = metafile::renderMetafile(c.file, QSize(), &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MetafileNaturalSize, ::testing::ValuesIn(naturalSizeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MetafileNaturalSize, PlainWmfWithoutWindowIsMeasuredByItsDrawing)
{
    // With neither a placeable header nor a window, the size must come from the drawn 50 x 30
    // rectangle, allowed 2 pixels either way.
    const QByteArray wmf = WmfBuilder::plain()
                               .createPen(Red, 0, 5).selectObject(0)
                               .createBrush(Red).selectObject(1)
                               .rectangle(10, 10, 60, 40)
                               .finish();
    QString error;
    const QImage image = metafile::renderMetafile(wmf, QSize(), &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_NEAR(image.width(), 50, 2);
    EXPECT_NEAR(image.height(), 30, 2);
    // A red centre shows the drawing was moved into the measured image, not only measured.
    EXPECT_TRUE(isNear(image.pixel(image.width() / 2, image.height() / 2), Red));
}

TEST(MetafileNaturalSize, ThePictureIsOnWhitePaper)
{
    // A file with no drawing records must still give 96 x 96 pixels, each exactly opaque white.
    const QImage image = metafile::renderMetafile(WmfBuilder::placeable(QRect(0, 0, 96, 96), 96).finish(), {}, nullptr);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(countPixels(image, image.rect(), [](QRgb p) { return p == 0xFFFFFFFFu; }), 96 * 96);
}

} // namespace
