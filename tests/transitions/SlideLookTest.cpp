/*
 * Checks the slide-look helpers: a blurred, darkened backdrop that covers the screen, the
 * pan-and-zoom scale and its move, sub-pixel panning, composing a moving slide over a backdrop,
 * fitting a picture to the screen, and an outlined corner label. The tests feed them synthetic
 * pictures whose colours mark their regions or pixel positions. That way each expectation can be
 * traced to a known pixel or a computed rectangle.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "transitions/BlurredBackdrop.h"
#include "transitions/OverlayLabel.h"
#include "transitions/PanZoom.h"
#include "transitions/SlideFrame.h"

namespace {

// A portrait photo: red at the top, blue at the bottom, a green stripe down the middle.
QImage portraitPhoto()
{
    // Rows 0–199 stay red and rows 200–399 turn blue, and the stripe covers columns 140 to 159,
    // just left and right of the centre column 150.
    QImage photo(300, 400, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QPainter painter(&photo);
    painter.fillRect(0, 200, 300, 200, Qt::blue);
    painter.fillRect(140, 0, 20, 400, Qt::green);
    return photo;
}

// A picture whose every pixel says where it is: red = x, green = y.
QImage coordinates(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, 0));
    return image;
}

TEST(BlurredBackdrop, CoversTheScreenWithThePhotosColoursDarkenedAndBlurred)
{
    const QSize screen(640, 360);
    const QImage backdrop = slides::blurredBackdrop(portraitPhoto(), screen);
    ASSERT_EQ(backdrop.size(), screen);
    // The photo covers the screen: its top rows (red) at the top edge, its lower half (blue) at the bottom.
    const QColor top = backdrop.pixelColor(20, 2), bottom = backdrop.pixelColor(620, 357);
    EXPECT_GT(top.red(), 60);
    EXPECT_GT(top.red(), top.blue() + 40);
    EXPECT_GT(bottom.blue(), 60);
    EXPECT_GT(bottom.blue(), bottom.red() + 40);
    // Darkened: nothing keeps the photo's full brightness.
    EXPECT_LT(top.red(), 200);
    // Blurred: the sharp green stripe spreads out and loses its strength.
    const QColor stripe = backdrop.pixelColor(320, 60);
    EXPECT_LT(stripe.green(), 150);
    EXPECT_GT(backdrop.pixelColor(280, 60).green(), 10);
}

TEST(BlurredBackdrop, NothingForAnEmptyPictureOrScreen)
{
    // Both an empty picture and a default, invalid screen size must give a null image rather than
    // a picture.
    EXPECT_TRUE(slides::blurredBackdrop(QImage(), QSize(100, 100)).isNull());
    EXPECT_TRUE(slides::blurredBackdrop(portraitPhoto(), QSize()).isNull());
}

TEST(PanZoom, TheEnlargementIsTheAmountAskedButNeverHurried)
{
    // A zero percentage or a zero duration leaves the scale at 1.0, and 15 % over ten seconds
    // gives 1.15. With 500 % asked over 100 seconds, the scale is expected to stop at 2.0.
    EXPECT_DOUBLE_EQ(slides::panZoomScale(0, 10000), 1.0);
    EXPECT_DOUBLE_EQ(slides::panZoomScale(15, 0), 1.0);
    EXPECT_DOUBLE_EQ(slides::panZoomScale(15, 10000), 1.15);
    EXPECT_DOUBLE_EQ(slides::panZoomScale(500, 100000), 2.0);
    // Two seconds allow 5 % of travel at the fastest pace.
    EXPECT_NEAR(slides::panZoomScale(15, 2000), 1.0 + 2 * slides::MaxTravelPerSecond, 1e-9);
}

TEST(PanZoom, AWidePictureMovesSidewaysWithItsUpperPartInView)
{
    // Scaling 1000x500 by 1.2 gives 1200x600, which leaves 200 columns to travel and 100 spare
    // rows. The y stays at 30 of those spare rows throughout, nearer the top.
    const slides::PanMove move(QSize(1000, 500), 1.2, 8000, false);
    ASSERT_TRUE(move.moves());
    EXPECT_EQ(move.enlarged(), QSize(1200, 600));
    EXPECT_EQ(move.topLeftAt(0), QPointF(0, 30));
    EXPECT_EQ(move.topLeftAt(8000), QPointF(200, 30));
    EXPECT_EQ(move.topLeftAt(20000), QPointF(200, 30)); // it rests at the end
    // With the last argument true, the same move runs backwards and starts from the right end, at
    // x 200.
    const slides::PanMove back(QSize(1000, 500), 1.2, 8000, true);
    EXPECT_EQ(back.topLeftAt(0), QPointF(200, 30));
    // Every moment stays inside the picture, and a second moves it on.
    for (qint64 t = 0; t <= 8000; t += 1000) {
        const QPointF at = move.topLeftAt(t);
        EXPECT_GE(at.x(), 0);
        EXPECT_LE(at.x() + 1000, 1200);
        if (t > 0) {
            EXPECT_GT(at.x(), move.topLeftAt(t - 1000).x());
        }
    }
}

TEST(PanZoom, ATallPictureMovesUpAndEndsWithItsTopInView)
{
    // Scaling 400x600 by 1.1 gives 440x660, which leaves 60 spare rows. The x stays fixed while
    // the y falls to 0 by the end, at 6000 ms.
    const slides::PanMove move(QSize(400, 600), 1.1, 6000, false);
    EXPECT_EQ(move.topLeftAt(0).x(), move.topLeftAt(6000).x());
    EXPECT_GT(move.topLeftAt(0).y(), 0);
    EXPECT_EQ(move.topLeftAt(6000).y(), 0);
    EXPECT_LE(move.topLeftAt(0).y() + 600, move.enlarged().height());
}

TEST(PanZoom, AFractionOfAPixelMixesNeighboursAlongTheMove)
{
    QImage source = coordinates(QSize(40, 20));
    QImage out(30, 10, QImage::Format_RGB32);
    slides::drawPanned(transitions::viewOf(source), QPointF(5.5, 3), transitions::frameOf(out));
    EXPECT_EQ(qRed(out.pixel(0, 0)), 5); // (5 + 6) / 2, rounded down
    EXPECT_EQ(qGreen(out.pixel(0, 0)), 3);
    // From the whole-pixel origin (10, 7), output (29, 9) is source (39, 16), the picture's last
    // column, because 30 output columns starting at 10 just fit into 40.
    slides::drawPanned(transitions::viewOf(source), QPointF(10, 7), transitions::frameOf(out));
    EXPECT_EQ(out.pixel(29, 9), source.pixel(39, 16));
    // Past the picture's edge it is held inside.
    slides::drawPanned(transitions::viewOf(source), QPointF(100, -5), transitions::frameOf(out));
    // The origin (100, −5) is held to (10, 0). That is the largest x that still leaves 30 columns
    // inside the 40-wide picture, and y cannot go below 0.
    EXPECT_EQ(out.pixel(0, 0), source.pixel(10, 0));
}

TEST(SlideFrame, AMovingSlideKeepsTheBackdropAroundAndThePictureInside)
{
    QImage backdrop(200, 100, QImage::Format_RGB32);
    backdrop.fill(Qt::darkRed);
    const QImage enlarged = coordinates(QSize(66, 110));
    QImage out(200, 100, QImage::Format_RGB32);
    // A 60x100 rect centred in the 200-wide frame covers columns 70–129 and all rows; columns 0–69
    // and 130–199 must show the backdrop.
    const QRect at(70, 0, 60, 100);
    slides::composeMovingSlide(transitions::viewOf(backdrop), 0xFF000000u, transitions::viewOf(enlarged), QPointF(3, 4),
                               at, transitions::frameOf(out));
    EXPECT_EQ(out.pixelColor(10, 50), QColor(Qt::darkRed));
    EXPECT_EQ(out.pixelColor(199, 50), QColor(Qt::darkRed));
    EXPECT_EQ(out.pixel(70, 0), enlarged.pixel(3, 4));
    // Output (129, 99) lies 59 right and 99 down from the rect's corner, so it shows enlarged (3 +
    // 59, 4 + 99) = (62, 103).
    EXPECT_EQ(out.pixel(129, 99), enlarged.pixel(62, 103));
    // Without a backdrop, the colour.
    slides::composeMovingSlide({}, 0xFF0000FFu, transitions::viewOf(enlarged), QPointF(3, 4), at, transitions::frameOf(out));
    EXPECT_EQ(out.pixel(0, 0), 0xFF0000FFu);
}

TEST(SlideFrame, ShownRectFitsLargePicturesAndKeepsSmallOnes)
{
    const QSize screen(1920, 1080);
    // Scaling 3000x4000 by 1080/4000 = 0.27 gives 810x1080, centred at x (1920 − 810) / 2 = 555.
    EXPECT_EQ(slides::shownRect(QSize(3000, 4000), screen, false), QRect(555, 0, 810, 1080));
    // A picture smaller than the screen keeps its size and is centred at ((1920 − 100) / 2, (1080
    // − 50) / 2) = (910, 515). With the flag set, it is stretched to the whole screen.
    EXPECT_EQ(slides::shownRect(QSize(100, 50), screen, false), QRect(910, 515, 100, 50));
    EXPECT_EQ(slides::shownRect(QSize(100, 50), screen, true), QRect(QPoint(), screen));
    EXPECT_TRUE(slides::leavesBars(QRect(555, 0, 810, 1080), screen));
    // A rect that is one row short at the top and at the bottom is expected not to count as
    // leaving bars.
    EXPECT_FALSE(slides::leavesBars(QRect(0, 1, 1920, 1078), screen));
}

TEST(OverlayLabel, LightLettersWithADarkOutlineInTheAskedCorner)
{
    // The label has one text line at size 40 and one empty line, so its height must exceed 40 but
    // stay below 80.
    const QImage label = slides::outlinedLabel({QStringLiteral("2021"), QString()}, 40, false);
    ASSERT_FALSE(label.isNull());
    EXPECT_GT(label.height(), 40);
    EXPECT_LT(label.height(), 80); // the empty line takes no room
    bool white = false, dark = false;
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x) {
            const QColor c = label.pixelColor(x, y);
            // The label must contain at least one fully opaque, near-white pixel and at least one
            // mostly opaque, near-black pixel.
            white |= c.alpha() == 255 && c.lightness() > 240;
            dark |= c.alpha() > 150 && c.lightness() < 20;
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(dark);
    // When the only line is empty, the result is a null image.
    EXPECT_TRUE(slides::outlinedLabel({QString()}, 40, false).isNull());

    const QSize frame(1000, 500), size(100, 40);
    EXPECT_EQ(slides::labelPlace(frame, size, Qt::TopLeftCorner, 10), QRect(10, 10, 100, 40));
    // For the right corners, x = 1000 − 100 − 10 = 890, and for the bottom corners, y = 500 − 40 −
    // 10 = 450.
    EXPECT_EQ(slides::labelPlace(frame, size, Qt::TopRightCorner, 10), QRect(890, 10, 100, 40));
    EXPECT_EQ(slides::labelPlace(frame, size, Qt::BottomLeftCorner, 10), QRect(10, 450, 100, 40));
    EXPECT_EQ(slides::labelPlace(frame, size, Qt::BottomRightCorner, 10), QRect(890, 450, 100, 40));
}

} // namespace
