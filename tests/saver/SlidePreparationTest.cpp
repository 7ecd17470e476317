/*
 * Tests prepareSlide, which loads a photo file for a screen size and a SlideLook and returns a
 * PreparedSlide. Depending on the look, the result holds a backdrop filling the screen around a
 * small portrait, a picture pairing two portraits side by side, or an enlarged picture with the
 * move for pan and zoom. The photos are JPEG files made on the fly with two coloured halves, so
 * the position of the colours shows where each part of the photo ended up.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "saver/players/SlidePreparation.h"
#include "support/TempDir.h"

namespace {

// A photo as a file: the left half `left`, the right half `right`.
QString photo(const TempDir& dir, const QString& name, QSize size, QColor left, QColor right)
{
    // Quality 95 keeps the flat colours near their values after JPEG compression.
    QImage image(size, QImage::Format_RGB32);
    image.fill(left);
    // The right fill starts at width / 2 and takes the rest, so an odd width is fully covered.
    QPainter(&image).fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), right);
    image.save(dir.file(name), "JPEG", 95);
    return dir.file(name);
}

const QSize screen(960, 540);

TEST(SlidePreparation, ABlurredFillCarriesThePhotosColoursToTheSidesOfTheScreen)
{
    TempDir dir;
    const QString portrait = photo(dir, "p.jpg", QSize(300, 400), Qt::red, Qt::blue);
    // A 300x400 portrait is smaller than the 960x540 screen in both directions, so it is not
    // scaled.
    const PreparedSlide slide = prepareSlide(portrait, {screen, false, PortraitFill::Blur});
    ASSERT_TRUE(slide.error.isEmpty());
    EXPECT_EQ(slide.picture.size(), QSize(300, 400)); // shown at its size, in the middle
    ASSERT_EQ(slide.backdrop.size(), screen);
    // With the picture centred, it covers x 330 to 630, so x 10 and x 950 lie on the backdrop
    // alone.
    const QColor left = slide.backdrop.pixelColor(10, 270), right = slide.backdrop.pixelColor(950, 270);
    // The margin of 40 allows for the mixing from blur and compression while still requiring the
    // left and right halves to keep their own colours.
    EXPECT_GT(left.red(), left.blue() + 40);
    EXPECT_GT(right.blue(), right.red() + 40);
    // A photo that covers the screen needs no fill; the fill "black" makes none.
    EXPECT_TRUE(prepareSlide(photo(dir, "l.jpg", QSize(1920, 1080), Qt::red, Qt::blue), {screen, false, PortraitFill::Blur})
                    .backdrop.isNull());
    EXPECT_TRUE(prepareSlide(portrait, {screen, false, PortraitFill::Black}).backdrop.isNull());
}

TEST(SlidePreparation, TwoPortraitsShareTheScreenAndALandscapePartnerWaits)
{
    TempDir dir;
    // Each portrait is a single colour, so every half of the paired picture shows which photo lies
    // there.
    const QString first = photo(dir, "a.jpg", QSize(300, 400), Qt::red, Qt::red);
    const QString second = photo(dir, "b.jpg", QSize(300, 400), Qt::green, Qt::green);
    const QString wide = photo(dir, "c.jpg", QSize(400, 300), Qt::blue, Qt::blue);
    const PreparedSlide pair = prepareSlide(first, {screen, false, PortraitFill::Pair}, second);
    ASSERT_TRUE(pair.paired);
    ASSERT_EQ(pair.picture.size(), screen);
    // x 240 and x 720 are the centres of the left and right halves of the 960-wide screen.
    EXPECT_GT(pair.picture.pixelColor(240, 270).red(), 200);
    EXPECT_GT(pair.picture.pixelColor(720, 270).green(), 200);
    EXPECT_EQ(pair.picture.pixelColor(5, 270).alpha(), 0); // the background colour shows beside each half
    // Pairing needs both photos to be portraits; a landscape photo in either place gives no pair.
    EXPECT_FALSE(prepareSlide(first, {screen, false, PortraitFill::Pair}, wide).paired);
    EXPECT_FALSE(prepareSlide(wide, {screen, false, PortraitFill::Pair}, second).paired);
}

TEST(SlidePreparation, PanAndZoomPreparesTheEnlargedPictureForItsMove)
{
    TempDir dir;
    const QString wide = photo(dir, "w.jpg", QSize(1920, 1080), Qt::red, Qt::blue);
    // Only the screen size is given; every other field keeps its default until set below.
    SlideLook look{screen};
    look.panZoomPercent = 15;
    look.moveMs = 8000;
    const PreparedSlide slide = prepareSlide(wide, look);
    ASSERT_TRUE(slide.move.moves());
    EXPECT_EQ(slide.move.view(), screen);
    // The enlarged picture has the size the move expects to travel over, and it is wider than the
    // screen it is shown on.
    EXPECT_EQ(slide.enlarged.size(), slide.move.enlarged());
    EXPECT_GT(slide.enlarged.width(), screen.width());
    look.panZoomPercent = 0;
    // A zoom of 0 percent gives no enlarged picture.
    EXPECT_TRUE(prepareSlide(wide, look).enlarged.isNull());
}

} // namespace
