#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "transitions/EffectTable.h"
#include "transitions/TransitionPicture.h"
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

} // namespace
