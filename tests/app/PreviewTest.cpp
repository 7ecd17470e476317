/*
 * Checks preview mode under X: started with "/p" and the id of a native host window, the saver
 * embeds itself in that window, tracks its size and hides once the host is destroyed. start()
 * takes the command line, and saver() returns the window the program shows.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QWindow>

#include "support/EventWait.h"
#include "project/ProjectFile.h"
#include "saver/SaverWindow.h"
#include "project/SaverDescriptor.h"
#include "support/EditorFixture.h"

namespace {

using Preview = EditorFixture;

TEST_F(Preview, DrawsInsideTheHostWindowFollowsItsSizeAndEndsWithIt)
{
    // Embedding by native window id is checked only on the xcb platform; elsewhere the test is
    // skipped, not failed.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    const QString folder = dir.file("Program/Show Saver");
    QDir().mkpath(folder);
    writeDescriptor(folder + "/info2.dat", SaverDescriptor{"1", "", "", "", "Show"});
    WriteProjectFile(folder + "/info.dat", Project());

    auto* host = new QWidget;
    host->resize(320, 200);
    host->show();
    ASSERT_TRUE(waitFor([&] { return host->isVisible(); }, 2000));
    // The host is shown before its id is passed, so the saver is handed a window that already
    // exists on screen.
    start({"/p", QString::number(host->winId())});
    SaverWindow& f = saver();
    ASSERT_TRUE(waitFor([&] { return f.size() == QSize(320, 200); }, 3000)) << f.width() << "x" << f.height();
    ASSERT_NE(f.windowHandle(), nullptr);
    // A parent on the native handle is what shows the saver was embedded rather than opened as a
    // top-level window of its own.
    EXPECT_NE(f.windowHandle()->parent(), nullptr);

    host->resize(400, 300);
    EXPECT_TRUE(waitFor([&] { return f.size() == QSize(400, 300); }, 3000));

    // Destroying the host must end the preview, so the saver window is expected to hide within
    // three seconds.
    delete host;
    EXPECT_TRUE(waitFor([&] { return !f.isVisible(); }, 3000));
}

} // namespace
