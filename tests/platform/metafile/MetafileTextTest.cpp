#include <gtest/gtest.h>

#include <sys/resource.h>

#include "MetafileBuilder.h"
#include "MetafileTestSupport.h"
#include "platform/metafile/GdiCanvas.h"
#include "platform/metafile/MetafilePlayer.h"

using namespace metafiletest;

namespace {

enum MapMode { MM_ANISOTROPIC = 8 };
constexpr quint32 EMR_EXTCREATEFONTINDIRECTW = 82, EMR_SETWINDOWORGEX = 10, EMR_SETVIEWPORTORGEX = 12,
                  EMR_SETTEXTALIGN = 22;
constexpr quint32 TA_BASELINE = 24;

// A font with every LOGFONT field the text drawing uses.
EmfBuilder& font(EmfBuilder& file, quint32 handle, int height, int width, int escapement, const QString& face)
{
    Bytes record;
    record.u32(handle).i32(height).i32(width).i32(escapement).i32(escapement).i32(400)
        .u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
    for (int i = 0; i < 32; ++i)
        record.u16(i < face.size() ? face[i].unicode() : 0);
    return file.record(EMR_EXTCREATEFONTINDIRECTW, record);
}

long peakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A character from the last private-use plane, which no installed font covers.
const QString Uncovered = QString::fromUcs4(U"\U0010FFFD");

// A few hundred bytes that select a huge font, stretched wide, under a world
// transform that enlarges it further, and draw characters no font covers.
QByteArray hugeStretchedText()
{
    EmfBuilder file = hundredPixelEmf();
    file.setWorldTransform(QTransform(3.5, 2, -2, 3.5, 0, 0));
    font(file, 1, -3000, 40000, 0, "DejaVu Sans").selectObject(1);
    return file.textOut({1, 20}, Uncovered + "W").finish();
}

// Drawing any metafile takes memory in proportion to its output, however
// large its text: the glyphs are never rasterised at their full size.
TEST(MetafileTextLimits, AHugeStretchedGlyphTakesMemoryInProportionToTheOutput)
{
    const QByteArray file = hugeStretchedText();
    ASSERT_LT(file.size(), 1000);
    metafile::renderMetafile(hundredPixelEmf().finish(), QSize(72, 72), nullptr); // warm up fonts and painter
    const long before = peakResidentKilobytes();
    QString error;
    const QImage image = metafile::renderMetafile(file, QSize(72, 72), &error);
    const long grownKilobytes = peakResidentKilobytes() - before;
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(72, 72));
    EXPECT_LT(grownKilobytes, 128 * 1024) << "drawing grew the process by " << grownKilobytes / 1024 << " MB";
}

// A playback may repaint its whole picture a few hundred times; beyond that
// it ends, keeping what it drew, so no file takes time out of proportion to
// the picture it makes.
TEST(MetafilePlaybackLimits, EndsWhenItsWorkOutgrowsTheOutput)
{
    const QColor Red(255, 0, 0), Blue(0, 0, 255);
    const qint64 budget = metafile::GdiCanvas::WorkPerOutputPixel * metafile::GdiCanvas::MinBudgetedPixels;
    const qint64 repaintsInBudget = budget / (73 * 73);
    const struct {
        qint64 repaints;
        bool lastDrawn;
    } cases[] = {{repaintsInBudget / 4, true}, {repaintsInBudget * 2, false}};
    for (const auto& c : cases) {
        EmfBuilder file = hundredPixelEmf();
        file.createBrush(1, Red).selectObject(1).createBrush(2, Blue);
        for (qint64 i = 0; i < c.repaints; ++i)
            file.rectangle(-10, -10, 110, 110);
        file.selectObject(2).rectangle(40, 40, 60, 60);
        const QImage image = metafile::renderMetafile(file.finish(), QSize(72, 72), nullptr);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(isNear(image.pixel(5, 5), Red));
        EXPECT_TRUE(isNear(image.pixel(36, 36), c.lastDrawn ? Blue : Red)) << c.repaints << " repaints";
    }
}

// The same glyph, large but still inside the picture, is drawn, not dropped.
TEST(MetafileTextLimits, AGlyphLargerThanThePictureIsStillDrawn)
{
    EmfBuilder file = hundredPixelEmf();
    font(file, 1, -4000, 0, 0, "DejaVu Sans").selectObject(1);
    file.record(EMR_SETTEXTALIGN, Bytes().u32(TA_BASELINE));
    const QImage image = metafile::renderMetafile(file.textOut({-1000, 1000}, u"\u2588"_qs).finish(), QSize(100, 100), nullptr);
    ASSERT_FALSE(image.isNull());
    // A 4000-unit full block covers the whole 100-unit picture.
    EXPECT_GT(countPixels(image, image.rect(), isDark), 9000);
}

// The escapement turns from the mapped x axis toward the mapped y axis's
// opposite, so it follows the orientation of the axes: charting programs map
// with y growing upward (a negative window extent) and write the y-axis label
// at 270 degrees, which runs upward from its anchor.
struct RotatedTextCase {
    const char* name;
    QSize windowExtent;
    int escapement;       // tenths of a degree
    QPoint runDirection;  // in output pixels, from the anchor
};

class MetafileRotatedText : public ::testing::TestWithParam<RotatedTextCase> {};

TEST_P(MetafileRotatedText, RunsAlongTheMappedBaseline)
{
    const RotatedTextCase& c = GetParam();
    EmfBuilder file = hundredPixelEmf();
    file.setMapMode(MM_ANISOTROPIC).setWindowExt(c.windowExtent).setViewportExt({100, 100});
    // The logical origin lands on the centre of the picture.
    file.record(EMR_SETVIEWPORTORGEX, Bytes().i32(50).i32(50)).record(EMR_SETWINDOWORGEX, Bytes().i32(0).i32(0));
    font(file, 1, -12, 0, c.escapement, "DejaVu Sans").selectObject(1);
    file.record(EMR_SETTEXTALIGN, Bytes().u32(TA_BASELINE)).setTextColor(Qt::black).setBkMode(1);
    const QImage image = metafile::renderMetafile(file.textOut({0, 0}, "MMMMMMMMMM").finish(), QSize(100, 100), nullptr);
    ASSERT_FALSE(image.isNull());

    // Ink counted in the half-picture the text must run into and the one opposite.
    const QPoint centre(50, 50);
    const auto halfToward = [&](QPoint direction) {
        const QRect box = direction.x() > 0   ? QRect(centre.x() + 2, 0, 48, 100)
                          : direction.x() < 0 ? QRect(0, 0, centre.x() - 2, 100)
                          : direction.y() > 0 ? QRect(0, centre.y() + 2, 100, 48)
                                              : QRect(0, 0, 100, centre.y() - 2);
        return countPixels(image, box, isDark);
    };
    const int ahead = halfToward(c.runDirection);
    const int behind = halfToward(-c.runDirection);
    EXPECT_GT(ahead, 100) << "ink ahead " << ahead << ", behind " << behind;
    EXPECT_LT(behind, ahead / 10) << "ink ahead " << ahead << ", behind " << behind;
}

INSTANTIATE_TEST_SUITE_P(
    Mappings, MetafileRotatedText,
    ::testing::Values(RotatedTextCase{"YDownAt0", {100, 100}, 0, {1, 0}},
                      RotatedTextCase{"YDownAt90RunsUp", {100, 100}, 900, {0, -1}},
                      RotatedTextCase{"YDownAt270RunsDown", {100, 100}, 2700, {0, 1}},
                      RotatedTextCase{"YUpAt0", {100, -100}, 0, {1, 0}},
                      RotatedTextCase{"YUpAt90RunsDown", {100, -100}, 900, {0, 1}},
                      RotatedTextCase{"YUpAt270RunsUp", {100, -100}, 2700, {0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
