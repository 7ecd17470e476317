// The watcher on its own, with windows made by another X client (the test's own connection),
// as a screen-saver manager makes them: Qt knows nothing of them.
#include <gtest/gtest.h>

#include "platform/x11/HostWindowWatcher.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <memory>

#include "saver/X11Probe.h"
#include "support/EventWait.h"

namespace {

using platform::HostWindowWatcher;

// Same check as in the HostWindow tests: the xcb platform plugin means an X server is present.
bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Long enough for several polls and the X server's answers.
constexpr int kServerWaitMs = 5000;

// What a watcher has told, in order.
struct Reports {
    // Connects to both signals at construction. The watcher must outlive this object, because the
    // lambdas capture this and are never disconnected.
    explicit Reports(HostWindowWatcher& watcher)
    {
        QObject::connect(&watcher, &HostWindowWatcher::sizeChanged, [this](QSize size) { sizes.push_back(size); });
        QObject::connect(&watcher, &HostWindowWatcher::gone, [this] { ++goneCount; });
    }
    std::vector<QSize> sizes;
    int goneCount = 0;
};

// A pixmap has a size on the server but is no window.
std::uint32_t makePixmap()
{
    // The pixmap is made on Qt's own connection, so its id is valid on the same server the watcher
    // asks.
    xcb_connection_t* connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, screen->root_depth, pixmap, screen->root, 64, 48);
    xcb_flush(connection);
    return pixmap;
}

class HostWindowWatcherOnX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!onX11())
            GTEST_SKIP() << "needs the xcb platform (an X server)";
        // X11Probe opens its own connection. Its windows therefore belong to another client, and
        // an empty problem() text means that connection works.
        probe_ = std::make_unique<X11Probe>();
        ASSERT_TRUE(probe_->problem().isEmpty()) << probe_->problem().toStdString();
    }

    std::unique_ptr<X11Probe> probe_;
};

} // namespace

TEST_F(HostWindowWatcherOnX11, ReportsTheSizeOfAnotherClientsWindowAndEachResizeOnce)
{
    const std::uint32_t window = probe_->createWindow(QRect(10, 10, 320, 240), qRgb(0, 0, 0));
    HostWindowWatcher watcher(window);
    Reports reports(watcher);
    // currentSize asks the server. knownSize returns the size last recorded, so after each resize
    // report the two match.
    EXPECT_EQ(watcher.currentSize(), QSize(320, 240));
    EXPECT_EQ(watcher.knownSize(), QSize(320, 240));

    probe_->resizeWindow(window, QSize(400, 300));
    // The second resize is made only after the first is reported. Without that wait, the two could
    // merge into one polled size and the exact report list below would not hold.
    EXPECT_TRUE(waitFor([&] { return !reports.sizes.empty(); }, kServerWaitMs));
    probe_->resizeWindow(window, QSize(200, 100));
    EXPECT_TRUE(waitFor([&] { return reports.sizes.size() > 1; }, kServerWaitMs));
    runEventsFor(3 * HostWindowWatcher::pollIntervalMs);

    // Each resize is reported once, with no repeats from later polls of an unchanged size.
    EXPECT_EQ(reports.sizes, (std::vector<QSize>{QSize(400, 300), QSize(200, 100)}));
    EXPECT_EQ(watcher.knownSize(), QSize(200, 100));
    EXPECT_EQ(reports.goneCount, 0);
    EXPECT_TRUE(watcher.watching());
    probe_->destroyWindow(window);
}

TEST_F(HostWindowWatcherOnX11, ReportsTheWindowGoneOnceWhenItsOwnerDestroysIt)
{
    const std::uint32_t window = probe_->createWindow(QRect(10, 10, 320, 240), qRgb(0, 0, 0));
    HostWindowWatcher watcher(window);
    Reports reports(watcher);

    probe_->destroyWindow(window);

    EXPECT_TRUE(waitFor([&] { return reports.goneCount > 0; }, kServerWaitMs));
    runEventsFor(3 * HostWindowWatcher::pollIntervalMs);
    EXPECT_EQ(reports.goneCount, 1);
    EXPECT_TRUE(reports.sizes.empty());
    EXPECT_FALSE(watcher.watching());
    // Once the window is gone the watcher stops watching, and currentSize gives nullopt instead of
    // a stale size.
    EXPECT_EQ(watcher.currentSize(), std::nullopt);
}

TEST_F(HostWindowWatcherOnX11, AnIdThatNamesNoWindowHasNoSizeAndIsReportedGoneOnce)
{
    // A pixmap is a real server resource with a size, but it is no window, so it must be treated
    // like an unknown id.
    const std::uint32_t pixmap = makePixmap();
    const struct {
        const char* name;
        WId id;
    } cases[] = {
        {"zero", WId(0)},
        {"an id nothing has", WId(0x7ffffff)},
        {"beyond 32 bits", WId(0x100000001ull)},
        {"a pixmap", WId(pixmap)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostWindowWatcher watcher(c.id);
        Reports reports(watcher);
        EXPECT_EQ(watcher.currentSize(), std::nullopt);
        EXPECT_TRUE(waitFor([&] { return reports.goneCount > 0; }, kServerWaitMs));
        // Two more poll intervals must bring no second gone report.
        runEventsFor(2 * HostWindowWatcher::pollIntervalMs);
        EXPECT_EQ(reports.goneCount, 1);
    }
}

TEST(HostWindowWatcherAwayFromX11, WatchesNothingAndNeverReportsTheWindowGone)
{
    if (onX11())
        GTEST_SKIP() << "only meaningful without an X server";
    // Without X the watcher never starts, so it reports neither a size nor a loss.
    HostWindowWatcher watcher(WId(0x400001));
    Reports reports(watcher);
    EXPECT_FALSE(watcher.watching());
    EXPECT_EQ(watcher.currentSize(), std::nullopt);
    runEventsFor(2 * HostWindowWatcher::pollIntervalMs);
    EXPECT_EQ(reports.goneCount, 0);
}
