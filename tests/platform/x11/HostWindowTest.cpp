/*
 * Checks platform::HostWindow against real X windows: reading a host's size, embedding a widget as
 * its child, following the host's resizes, and reporting the host gone when it is destroyed. The
 * X11 fixture shows a 320 x 240 Qt widget as the host and waits until the server reports that
 * size. The server's view of size and parent is read directly, through HostWindow and an xcb tree
 * query, because Qt's own state could lag or differ. Invalid ids and non-X platforms must give an
 * answer of "does not exist".
 */
#include <gtest/gtest.h>

#include "platform/x11/HostWindow.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "support/EventWait.h"

namespace {

bool onX11()
{
    // "xcb" is the name of Qt's X11 platform plugin. Any other platform means there is no X server
    // to talk to.
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// How long the X server is given to carry out what the test asked of it.
constexpr int kServerWaitMs = 5000;

// What the X server says a window's size is, independent of what Qt believes.
QSize sizeOnServer(const QWidget& widget)
{
    return platform::HostWindow(widget.winId()).size();
}

WId parentOnServer(const QWidget& widget)
{
    // Uses Qt's own xcb connection. The query is therefore answered by the same server that holds
    // the widget's window.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(
        connection, xcb_query_tree(connection, static_cast<xcb_window_t>(widget.winId())), nullptr);
    // The reply is null when the query fails. Parent 0 then stands for "unknown", and std::free
    // accepts the null.
    const WId parent = tree ? tree->parent : 0;
    std::free(tree);
    return parent;
}

class HostWindowOnX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!onX11())
            GTEST_SKIP() << "needs the xcb platform (an X server)";
        host_ = std::make_unique<QWidget>();
        host_->resize(320, 240);
        host_->show();
        // Without this wait, a test could read the host before the server has mapped and sized it.
        ASSERT_TRUE(waitFor([&] { return sizeOnServer(*host_) == QSize(320, 240); }, kServerWaitMs));
    }

    std::unique_ptr<QWidget> host_;
};

} // namespace

TEST_F(HostWindowOnX11, ReadsTheHostSizeFromTheServer)
{
    const platform::HostWindow host(host_->winId());
    EXPECT_TRUE(host.exists());
    EXPECT_EQ(host.size(), QSize(320, 240));
}

TEST_F(HostWindowOnX11, EmbeddedWidgetBecomesAChildWithTheHostSize)
{
    platform::HostWindow host(host_->winId());
    QWidget preview;
    ASSERT_TRUE(host.embed(&preview));
    preview.show();

    // Qt's size is checked at once, but the server's size is only awaited, because the server
    // applies the resize asynchronously.
    EXPECT_EQ(preview.size(), QSize(320, 240));
    EXPECT_TRUE(waitFor([&] { return sizeOnServer(preview) == QSize(320, 240); }, kServerWaitMs));
    EXPECT_EQ(parentOnServer(preview), host_->winId());
}

TEST_F(HostWindowOnX11, EmbeddedWidgetFollowsAResizeOfTheHost)
{
    platform::HostWindow host(host_->winId());
    QWidget preview;
    ASSERT_TRUE(host.embed(&preview));
    preview.show();
    QSize reported;
    QObject::connect(&host, &platform::HostWindow::sizeChanged, [&](QSize size) { reported = size; });

    host_->resize(400, 300);

    EXPECT_TRUE(waitFor([&] { return sizeOnServer(preview) == QSize(400, 300); }, kServerWaitMs));
    EXPECT_EQ(preview.size(), QSize(400, 300));
    EXPECT_EQ(reported, QSize(400, 300));
}

TEST_F(HostWindowOnX11, ReportsTheHostGoneOnceWhenItIsDestroyed)
{
    QWidget preview; // outlives the HostWindow, as the saver window does
    platform::HostWindow host(host_->winId());
    ASSERT_TRUE(host.embed(&preview));
    preview.show();
    int goneCount = 0;
    QObject::connect(&host, &platform::HostWindow::hostGone, [&] { ++goneCount; });

    host_.reset();

    EXPECT_TRUE(waitFor([&] { return goneCount > 0; }, kServerWaitMs));
    // Polls continue for three more intervals to prove that hostGone fires exactly once, not on
    // every poll after the window is gone.
    runEventsFor(3 * platform::HostWindow::pollIntervalMs);
    EXPECT_EQ(goneCount, 1);
    EXPECT_FALSE(host.exists());
    // After the host is gone, size() returns an empty QSize rather than the last known one.
    EXPECT_EQ(host.size(), QSize());
}

TEST_F(HostWindowOnX11, AWidgetThatOutlivesItIsTakenBackOutOfTheHost)
{
    QWidget preview;
    {
        platform::HostWindow host(host_->winId());
        ASSERT_TRUE(host.embed(&preview));
        preview.show();
        // ASSERT stops this test here if embedding did not reparent on the server. The HostWindow
        // is still destroyed at the end of the inner scope.
        ASSERT_EQ(parentOnServer(preview), host_->winId());
    }
    EXPECT_FALSE(preview.isVisible());
    // Once its HostWindow is destroyed the preview is hidden and moved to another parent, which
    // must not be 0, meaning it was not left orphaned.
    EXPECT_TRUE(waitFor([&] { return parentOnServer(preview) != host_->winId(); }, kServerWaitMs));
    EXPECT_NE(parentOnServer(preview), WId(0));
}

// Runs on every platform: ids that name no window, and no X server at all, give the same
// clear answer.
class HostWindowBadId : public ::testing::TestWithParam<WId> {};

TEST_P(HostWindowBadId, DoesNotExistAndEmbedsNothing)
{
    platform::HostWindow host(GetParam());
    QWidget preview;
    EXPECT_FALSE(host.exists());
    EXPECT_EQ(host.size(), QSize());
    EXPECT_FALSE(host.embed(&preview));
    // A widget that was never embedded may have no window handle yet, so the check covers both the
    // null handle and the null parent.
    EXPECT_EQ(preview.windowHandle() ? preview.windowHandle()->parent() : nullptr, nullptr);
}

// 0, an id no window uses, and a value above 32 bits, which no X window id can hold.
INSTANTIATE_TEST_SUITE_P(Ids, HostWindowBadId,
                         ::testing::Values(WId(0), WId(0x7ffffff), WId(0x100000001ull)));

TEST(HostWindowAwayFromX11, EvenAShownWindowIsNoHost)
{
    if (onX11())
        GTEST_SKIP() << "only meaningful without an X server";
    QWidget window;
    window.show();
    // On a non-X platform even a real shown window's id gives no host.
    platform::HostWindow host(window.winId());
    QWidget preview;
    EXPECT_FALSE(host.exists());
    EXPECT_FALSE(host.embed(&preview));
}
