/*
 * Checks that a FlashPlayer given no movie, a missing one or a damaged one leaves the web engine
 * library out of the process, and that the first valid movie brings it in within 30 seconds. The
 * test is skipped unless Qt runs on the xcb platform.
 */
#include <gtest/gtest.h>

#include "platform/flash/FlashPlayer.h"

#include <QFile>
#include <QGuiApplication>

#include "TestSwf.h"
#include "support/EventWait.h"
#include "support/TempDir.h"

namespace {

bool webEngineLoaded()
{
    // Reads the process's own memory map under /proc, so this works only on Linux. It is true once
    // the web engine core library is mapped.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// A program with Flash controls pays for the web engine only once it shows a movie.
TEST(FlashEngineLoading, TheWebEngineLoadsWithTheFirstMovieOnly)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the xcb platform (an X server)";
    TempDir dir;
    QWidget window;
    window.resize(160, 120);
    auto* player = new platform::FlashPlayer(&window);
    player->resize(160, 120);
    window.show();
    player->setMovie(QString());
    player->setMovie(dir.file(QStringLiteral("missing.swf")));
    // A five-byte file, far too short to hold a SWF header.
    player->setMovie(dir.write(QStringLiteral("damaged.swf"), "FWS\x0a\x08"));
    player->play();
    // Half a second of events gives any loading that the calls above started time to happen before
    // the check.
    runEventsFor(500);
    EXPECT_FALSE(webEngineLoaded()) << "no movie shown yet";

    testswf::Movie movie;
    movie.frames = {Qt::red};
    player->setMovie(dir.write(QStringLiteral("movie.swf"), testswf::plain(movie)));
    EXPECT_TRUE(waitFor(webEngineLoaded, 30000));
}

} // namespace
