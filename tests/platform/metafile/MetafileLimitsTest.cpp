#include <gtest/gtest.h>

#include <sys/resource.h>

#include "MetafileBuilder.h"
#include "MetafileTestSupport.h"
#include "MetafileTextRecords.h"
#include "platform/metafile/GdiCanvas.h"
#include "platform/metafile/MetafilePlayer.h"

using namespace metafiletest;

namespace {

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
    EmfBuilder warmUp = hundredPixelEmf(); // loads the fonts and the painter first
    font(warmUp, 1, -12, 0, 0, "DejaVu Sans").selectObject(1);
    metafile::renderMetafile(warmUp.textOut({1, 20}, Uncovered + "W").finish(), QSize(72, 72), nullptr);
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

} // namespace
