/*
 * Tests the pure functions that build the slide show's text overlays. captionLines turns the
 * caption option, the photo path, the time it was taken and a locale into lines of text.
 * clockLines does the same for the clock face and the current time. clockCorner picks the clock's
 * corner from the time alone, so it can be checked minute by minute.
 */
#include <gtest/gtest.h>

#include <set>

#include "saver/players/SlideCaption.h"

namespace {

// Two fixed locales make the expected text independent of the machine's own locale.
const QLocale german(QLocale::German, QLocale::Germany);
const QLocale american(QLocale::English, QLocale::UnitedStates);
// A default QDateTime() in the cases below is invalid and stands for a photo with no date.
const QDateTime taken(QDate(2019, 7, 14), QTime(10, 30));
const QString path = QStringLiteral("/home/anna/Bilder/IMG_2041.HEIC");

struct CaptionCase {
    CaptionText caption;
    QDateTime taken;
    QStringList expected;
};

TEST(SlideCaption, TheOptionChoosesDateAndNameAndAPhotoWithoutADateShowsNone)
{
    const QString date = QStringLiteral("Sonntag, 14. Juli 2019");
    const QString name = QStringLiteral("IMG_2041.HEIC");
    // When both lines are shown, the date comes before the name; a missing date drops only the
    // date line.
    const CaptionCase cases[] = {
        {CaptionText::None, taken, {}},
        {CaptionText::Date, taken, {date}},
        {CaptionText::Date, QDateTime(), {}},
        {CaptionText::Name, taken, {name}},
        {CaptionText::Name, QDateTime(), {name}},
        {CaptionText::DateAndName, taken, {date, name}},
        {CaptionText::DateAndName, QDateTime(), {name}},
    };
    for (const CaptionCase& c : cases)
        EXPECT_EQ(slideshow::captionLines(c.caption, path, c.taken, german), c.expected) << int(c.caption);
}

TEST(SlideCaption, TheDateIsWrittenTheLocalWay)
{
    const QStringList us = slideshow::captionLines(CaptionText::Date, path, taken, american);
    ASSERT_EQ(us.size(), 1);
    EXPECT_TRUE(us[0].contains(QStringLiteral("July 14, 2019"))) << us[0].toStdString();
}

TEST(SlideCaption, TheClockShowsTheTimeAndTheDateTheLocalWay)
{
    const QDateTime now(QDate(2026, 12, 13), QTime(14, 5, 30));
    EXPECT_TRUE(slideshow::clockLines(ClockFace::None, now, german).isEmpty());
    EXPECT_EQ(slideshow::clockLines(ClockFace::Time, now, german), QStringList{QStringLiteral("14:05")});
    // The C locale also gives the 24-hour "14:05", the same as German.
    EXPECT_EQ(slideshow::clockLines(ClockFace::Time, now, QLocale::c()), QStringList{QStringLiteral("14:05")});
    const QStringList us = slideshow::clockLines(ClockFace::TimeAndDate, now, american);
    ASSERT_EQ(us.size(), 2);
    // The American locale uses a 12-hour clock; only the start "2:05" is checked, not the suffix
    // after it.
    EXPECT_TRUE(us[0].startsWith(QStringLiteral("2:05"))) << us[0].toStdString();
    EXPECT_TRUE(us[1].contains(QStringLiteral("December 13, 2026"))) << us[1].toStdString();
}

TEST(SlideCaption, TheClockMovesToAnotherCornerEveryFewMinutesAndLeavesTheCaptionsCorner)
{
    const QDateTime start(QDate(2026, 12, 13), QTime(14, 0, 0));
    std::set<int> corners;
    Qt::Corner previous = slideshow::clockCorner(start);
    // Over one hour starting on the full hour, the corner may change only on minutes that are
    // multiples of ClockMoveMinutes, and must change on each of them. It never uses CaptionCorner,
    // so the three corners counted at the end are every other corner.
    for (int minute = 0; minute < 60; ++minute) {
        const QDateTime now = start.addSecs(60 * minute);
        const Qt::Corner corner = slideshow::clockCorner(now);
        EXPECT_NE(corner, slideshow::CaptionCorner);
        corners.insert(int(corner));
        if (minute % slideshow::ClockMoveMinutes == 0 && minute > 0)
            EXPECT_NE(corner, previous) << minute;
        else
            EXPECT_EQ(corner, previous) << minute;
        previous = corner;
    }
    EXPECT_EQ(corners.size(), 3u);
}

} // namespace
