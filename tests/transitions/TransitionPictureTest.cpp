#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <vector>

#include <QScreen>

#include "transitions/EffectTable.h"
#include "transitions/TransitionPicture.h"
#include "transitions/TransitionRenderer.h"
#include "support/EventWait.h"

namespace {

QImage filled(QColor color)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

TEST(TransitionPicture, LoadingMovesTheSelectionIndexOnAndPlaysThatRowsEffect)
{
    TransitionPicture picture;
    picture.resize(80, 60);
    picture.setEffectSelIndex(124); // next: row 125, "Zoom in"
    EXPECT_EQ(picture.setPicture(filled(Qt::red)), 70);
    EXPECT_EQ(picture.effectSelIndex(), 125);
    picture.setEffectSelIndex(133);
    EXPECT_EQ(picture.setPicture(filled(Qt::blue)), effects::effectNumberOfRow(0));
    picture.setEffectSelIndex(500); // out of range: taken as -1
    EXPECT_EQ(picture.effectSelIndex(), -1);
}

TEST(TransitionPicture, ATransitionRunsWithoutBlockingAndEndsExactlyOnTheNewPicture)
{
    TransitionPicture picture;
    picture.resize(80, 60);
    picture.setColor(Qt::black);
    picture.show();
    picture.assignPicture(filled(Qt::red));
    picture.setEffectSpeed(150);
    picture.setEffectSelIndex(effects::rowOfEffectNumber(133) - 1); // "Fade through black"
    qint64 now = 1000;
    picture.setClock([&] { return now; });
    picture.setPicture(filled(Qt::blue));
    EXPECT_TRUE(picture.transitionRunning()); // returned at once; the window draws the frames

    now += 60;
    runEventsFor(20);
    EXPECT_TRUE(picture.transitionRunning());
    const QImage midway = picture.grab().toImage();
    EXPECT_NE(midway.pixelColor(40, 30), QColor(Qt::blue)); // still fading

    now += 90;
    EXPECT_TRUE(waitFor([&] { return !picture.transitionRunning(); }, 5000));
    EXPECT_EQ(picture.grab().toImage().pixelColor(40, 30), QColor(Qt::blue));
}

// Records, at every repaint of the control, the share of the transition it shows.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(TransitionPicture& picture) : picture_(picture) { picture.installEventFilter(this); }
    std::vector<double> shown;

    // The frames of the transition: each new share painted, in order.
    std::vector<double> frames() const
    {
        std::vector<double> distinct;
        for (double share : shown)
            if (distinct.empty() || share != distinct.back())
                distinct.push_back(share);
        return distinct;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            shown.push_back(picture_.shownProgress());
        return false;
    }

private:
    TransitionPicture& picture_;
};

void startFade(TransitionPicture& picture, int durationMs, double refreshRate)
{
    picture.resize(80, 60);
    picture.show();
    picture.assignPicture(filled(Qt::red));
    picture.setEffectSpeed(durationMs);
    picture.setRefreshRate(refreshRate);
    picture.setEffectSelIndex(effects::rowOfEffectNumber(133) - 1); // "Fade through black"
    runEventsFor(10); // the red picture is painted
    picture.setPicture(filled(Qt::blue));
}

TEST(TransitionPicture, DrawsOneFrameARefreshAndNeverMore)
{
    TransitionPicture picture;
    QElapsedTimer clock;
    clock.start();
    picture.setClock([&] { return clock.elapsed(); });
    startFade(picture, 600, 50); // 30 frames, one every 20 ms
    PaintRecorder recorder(picture);
    const qint64 started = clock.elapsed();
    ASSERT_TRUE(waitFor([&] { return !picture.transitionRunning(); }, 5000));
    EXPECT_GE(clock.elapsed() - started, 600); // the effect runs its whole time
    runEventsFor(30);

    const std::vector<double> frames = recorder.frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), 1.0);
    EXPECT_LE(frames.size(), 31u); // the start, then at most one frame a refresh
    EXPECT_GE(frames.size(), 10u); // a busy machine drops some, but the control keeps drawing
    for (double share : frames)    // every frame falls on a refresh of the effect's clock
        EXPECT_NEAR(share * 30, std::round(share * 30), 1e-9) << share;
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
    EXPECT_EQ(picture.grab().toImage().pixelColor(40, 30), QColor(Qt::blue));
}

TEST(TransitionPicture, AStalledFrameDoesNotStretchTheEffect)
{
    TransitionPicture picture;
    qint64 now = 5000;
    picture.setClock([&] { return now; });
    startFade(picture, 1000, 50); // a frame every 20 ms of the effect's clock
    PaintRecorder recorder(picture);
    const auto waitForShare = [&](double share) {
        return waitFor([&] { return picture.shownProgress() >= share - 1e-9; }, 3000);
    };
    now += 200;
    ASSERT_TRUE(waitForShare(0.2));
    EXPECT_DOUBLE_EQ(picture.shownProgress(), 0.2);

    now += 500; // the window was held up: the next frame shows where the effect's clock stands
    ASSERT_TRUE(waitForShare(0.7));
    EXPECT_DOUBLE_EQ(picture.shownProgress(), 0.7);
    EXPECT_TRUE(picture.transitionRunning());
    runEventsFor(40);
    EXPECT_DOUBLE_EQ(picture.shownProgress(), 0.7); // no frame runs ahead of the clock

    now += 299;
    ASSERT_TRUE(waitForShare(0.98));
    EXPECT_TRUE(picture.transitionRunning());
    now += 1; // 1000 ms of the effect's clock: the end, not 1000 after the stall
    ASSERT_TRUE(waitFor([&] { return !picture.transitionRunning(); }, 3000));
    EXPECT_EQ(picture.grab().toImage().pixelColor(40, 30), QColor(Qt::blue));

    const std::vector<double> frames = recorder.frames();
    EXPECT_FALSE(std::any_of(frames.begin(), frames.end(), [](double s) { return s > 0.2 && s < 0.7; }))
        << "frames of the stalled time were drawn late";
}

QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 3, y * 4, (x + y) % 256));
    return image;
}

// A frame painted whole straight into a 32-bit image (as into the window's backing store)
// and a part painted through a copy both show the renderer's frame for the clock.
TEST(TransitionPicture, FramesPaintedInPlaceOrThroughACopyAreTheRenderersFrame)
{
    TransitionPicture picture;
    qint64 now = 0;
    picture.setClock([&] { return now; });
    picture.resize(80, 60);
    picture.show();
    picture.assignPicture(gradient(80, 60));
    picture.setEffectSpeed(1000);
    picture.setRefreshRate(50);
    const int zoomIn = 70;
    picture.setEffectSelIndex(effects::rowOfEffectNumber(zoomIn) - 1);
    const QImage from = picture.composedFrame();
    picture.setPicture(gradient(80, 60).mirrored(true, true));
    const QImage to = picture.composedFrame();
    now = 370;
    ASSERT_TRUE(waitFor([&] { return picture.shownProgress() > 0.3; }, 3000));
    ASSERT_DOUBLE_EQ(picture.shownProgress(), 0.36); // frame 18 of 50

    QImage expected;
    transitions::TransitionRenderer renderer;
    ASSERT_TRUE(renderer.render(zoomIn, from, to, 0.36, picture.effectSize(), expected));
    ASSERT_NE(expected, from);

    QImage inPlace(100, 80, QImage::Format_RGB32);
    inPlace.fill(Qt::magenta);
    picture.render(&inPlace, QPoint(7, 5));
    EXPECT_EQ(inPlace.copy(7, 5, 80, 60), expected);
    EXPECT_EQ(inPlace.pixelColor(6, 4), QColor(Qt::magenta)); // nothing outside the control
    EXPECT_EQ(inPlace.pixelColor(87, 65), QColor(Qt::magenta));

    QImage part(80, 60, QImage::Format_RGB32);
    part.fill(Qt::magenta);
    picture.render(&part, QPoint(), QRegion(0, 0, 40, 60));
    EXPECT_EQ(part.copy(0, 0, 40, 60), expected.copy(0, 0, 40, 60));
    EXPECT_EQ(part.pixelColor(40, 0), QColor(Qt::magenta));
}

TEST(TransitionPicture, TakesTheRefreshRateOfItsScreen)
{
    TransitionPicture picture;
    const double screenRate = picture.screen() ? picture.screen()->refreshRate() : 0.0;
    EXPECT_DOUBLE_EQ(picture.refreshRate(), screenRate > 0 ? screenRate : 60.0);
    picture.setRefreshRate(144);
    EXPECT_DOUBLE_EQ(picture.refreshRate(), 144.0);
    picture.setRefreshRate(0);
    EXPECT_DOUBLE_EQ(picture.refreshRate(), screenRate > 0 ? screenRate : 60.0);
}

TEST(TransitionPicture, SizeModesStretchOrCentreTheBestFit)
{
    TransitionPicture picture;
    picture.resize(100, 100);
    picture.setColor(Qt::green);
    picture.assignPicture(filled(Qt::red)); // 40 x 30
    EXPECT_EQ(picture.composedFrame().pixelColor(0, 0), QColor(Qt::red));
    picture.setPictureSize(TransitionPicture::apsCenterBestFit);
    const QImage centred = picture.composedFrame();
    EXPECT_EQ(centred.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(centred.pixelColor(50, 50), QColor(Qt::red));
    EXPECT_EQ(centred.pixelColor(50, 20), QColor(Qt::green)); // above the 30-pixel-high picture
}

// A slide with pan and zoom: it stands still while the transition brings it, then moves
// on the control's clock, inside its picture, and rests at the end of its move.
TEST(TransitionPicture, APanAndZoomSlideMovesBetweenTransitions)
{
    TransitionPicture picture;
    picture.resize(80, 60);
    picture.show();
    qint64 now = 1000;
    picture.setClock([&] { return now; });
    QImage photo(96, 72, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 2, y * 3, 128));
    SlideLayers layers;
    layers.move = slides::PanMove(QSize(80, 60), 1.2, 2000, false);
    layers.enlarged = photo;
    picture.setEffectSpeed(0);
    picture.setPicture(photo, layers);
    ASSERT_TRUE(picture.panning());
    const QImage first = picture.grab().toImage();
    now += 1000;
    const QImage second = picture.grab().toImage();
    now += 5000;
    const QImage last = picture.grab().toImage();
    EXPECT_NE(first, second);
    EXPECT_NE(second, last);
    EXPECT_EQ(first.pixel(0, 0), photo.pixel(0, 4)); // the move starts at the left, upper part in view
    EXPECT_EQ(last.pixel(79, 59), photo.pixel(95, 63)); // and ends at the right edge, inside the picture
    now += 1000;
    EXPECT_EQ(picture.grab().toImage(), last);
}

// The screen's own pixels: a one-pixel checker stays one pixel, whatever the scale
// (this test also runs at QT_SCALE_FACTOR 2 and 1.5).
TEST(TransitionPictureDevicePixels, AOnePixelCheckerStaysOnePixel)
{
    TransitionPicture picture;
    picture.resize(120, 90);
    picture.setPictureSize(TransitionPicture::apsCenterBestFit);
    picture.show();
    const double ratio = picture.devicePixelRatioF();
    QImage checker(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    picture.assignPicture(checker);
    EXPECT_EQ(picture.composedFrame().size(), picture.deviceSize());
    const QImage shown = picture.grab().toImage();
    ASSERT_EQ(shown.size(), (QSizeF(120, 90) * ratio).toSize());
    const QPoint middle(shown.width() / 2, shown.height() / 2);
    int flips = 0;
    for (int x = middle.x() - 20; x < middle.x() + 20; ++x)
        flips += shown.pixel(x, middle.y()) != shown.pixel(x + 1, middle.y());
    EXPECT_EQ(flips, 40) << "device pixel ratio " << ratio;
}

} // namespace
