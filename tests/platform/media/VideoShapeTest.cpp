/*
 * Checks the video geometry helpers: a display size from frame size, sample aspect and rotation; a
 * centred fit inside a rectangle; the rotation an orientation tag names; and the transform that
 * lays a frame onto a turned target. Each table row pairs inputs with an exact result.
 */
#include <gtest/gtest.h>

#include "platform/media/VideoShape.h"

using media::VideoShape;

namespace {

TEST(VideoShape, TheDisplaySizeHonoursTheSampleAspectAndTheRotation)
{
    const struct {
        // Frame size, sample aspect numerator and denominator, then rotation in degrees.
        VideoShape shape;
        QSize shown;
    } cases[] = {
        {{QSize(1920, 1080), 1, 1, 0}, QSize(1920, 1080)},
        {{QSize(720, 576), 64, 45, 0}, QSize(1024, 576)},  // 16:9 on a PAL DVD
        {{QSize(720, 576), 16, 15, 0}, QSize(768, 576)},   // 4:3 on a PAL DVD
        {{QSize(1920, 1080), 1, 1, 90}, QSize(1080, 1920)}, // a phone held upright
        {{QSize(1920, 1080), 1, 1, 180}, QSize(1920, 1080)},
        {{QSize(720, 576), 64, 45, 270}, QSize(576, 1024)},
        {{QSize(640, 480), 0, 1, 0}, QSize(640, 480)},     // an unknown sample aspect counts as square
        {{QSize(), 1, 1, 90}, QSize()},
    };
    // The width is scaled by the sample aspect, 720 × 64 / 45 = 1024, then 90 or 270 swaps the
    // sides; a zero numerator leaves the width as it is.
    for (const auto& c : cases)
        EXPECT_EQ(c.shape.displaySize(), c.shown) << c.shape.frameSize.width() << "x" << c.shape.frameSize.height();
}

TEST(VideoShape, FitsCentredInsideTheRectangle)
{
    const struct {
        QSize shape;
        QRect area;
        QRect fitted;
    } cases[] = {
        {QSize(16, 9), QRect(0, 0, 1280, 1024), QRect(0, 152, 1280, 720)}, // 16:9 on a 5:4 screen
        {QSize(4, 3), QRect(0, 0, 1920, 1080), QRect(240, 0, 1440, 1080)}, // 4:3 on a 16:9 screen
        {QSize(4, 3), QRect(0, 0, 154, 113), QRect(2, 0, 150, 113)},       // the preview
        {QSize(1080, 1920), QRect(0, 0, 1920, 1080), QRect(656, 0, 607, 1080)},
        {QSize(), QRect(0, 0, 154, 113), QRect(0, 0, 154, 113)},
    };
    // For 16:9 in 1280 x 1024 the height is 1280 × 9 / 16 = 720 and the top (1024 − 720) / 2 =
    // 152; an empty shape returns the rectangle unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(media::fittedRect(c.shape, c.area), c.fitted);
}

TEST(VideoShape, TheOrientationTagNamesTheRotation)
{
    EXPECT_EQ(media::rotationOfOrientationTag("rotate-90"), 90);
    EXPECT_EQ(media::rotationOfOrientationTag("rotate-180"), 180);
    EXPECT_EQ(media::rotationOfOrientationTag("rotate-270"), 270);
    // A flip prefix does not change the angle, and a null tag means no rotation.
    EXPECT_EQ(media::rotationOfOrientationTag("flip-rotate-90"), 90);
    EXPECT_EQ(media::rotationOfOrientationTag("rotate-0"), 0);
    EXPECT_EQ(media::rotationOfOrientationTag(nullptr), 0);
}

// A frame turned a quarter clockwise: its top-left corner lands at the target's top right.
TEST(VideoShape, TheFrameMapsOntoTheTargetTurned)
{
    const QRect target(10, 20, 90, 160);
    const QTransform turned = media::frameToTarget(QSize(320, 180), 90, target);
    // The 320 x 180 frame turned fits the 90 x 160 target exactly: its origin maps to the target's
    // top right (100, 20) and its far corner to the bottom left (10, 180).
    EXPECT_EQ(turned.map(QPointF(0, 0)).toPoint(), QPoint(100, 20));
    EXPECT_EQ(turned.map(QPointF(320, 180)).toPoint(), QPoint(10, 180));
    const QTransform straight = media::frameToTarget(QSize(320, 180), 0, QRect(0, 0, 160, 90));
    // Unturned, the frame is only scaled, here by one half.
    EXPECT_EQ(straight.map(QPointF(320, 180)).toPoint(), QPoint(160, 90));
}

} // namespace
