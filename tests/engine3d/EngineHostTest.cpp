// The engine inside another program's window, as a screen-saver manager gives it one, and
// full screen on a display split into two monitors.
#include "EngineFixture.h"

#include <QThread>

#include <set>

#include <X11/keysym.h>

namespace {

// Polls through the probe rather than the engine, so each helper sees only what the X server shows
// in the host window and its children.
class EngineHostTest : public EngineFixture {
protected:
    // The colours a window shows on a grid of points over its area, coarsely.
    int distinctColoursIn(std::uint32_t window, QSize size)
    {
        // Seven by seven points at eighths of the size, with the edges left out; for 320 x 240 the
        // x values run 40, 80 … 280 and the y values run 30, 60 … 210.
        QList<QPoint> points;
        for (int y = 1; y < 8; ++y)
            for (int x = 1; x < 8; ++x)
                points << QPoint(size.width() * x / 8, size.height() * y / 8);
        const auto colours = probe().colours(window, points);
        std::set<QRgb> seen;
        // If the probe returns no colours, the loop runs over an empty list and the count is 0.
        // The 0xf0f0f0 mask drops alpha and the low four bits of each channel, so close shades
        // count as one; 0x123456 and 0x1f3a5c both become 0x103050.
        for (QRgb c : colours.value_or(QList<QRgb>()))
            seen.insert(c & 0xf0f0f0);
        return int(seen.size());
    }

    // The host is filled black, so an empty host gives a single colour. Requiring three coarse
    // colours means the engine has drawn something. It retries every 100 ms until `boundMs` runs
    // out.
    bool sceneShowsIn(std::uint32_t window, QSize size, int boundMs = 20000)
    {
        for (int waited = 0; waited < boundMs; waited += 100, QThread::msleep(100))
            if (distinctColoursIn(window, size) >= 3)
                return true;
        return false;
    }

    // The engine's window inside `host`, once it has `size`.
    std::optional<X11Probe::TopLevel> childWindow(std::uint32_t host, QSize size, int boundMs = 5000)
    {
        // A child only matches when it is mapped, sits at the host's origin and has exactly
        // `size`. During a resize, a child still at the old size is skipped and the loop keeps
        // waiting.
        for (int waited = 0; waited < boundMs; waited += 100, QThread::msleep(100))
            for (const X11Probe::TopLevel& child : probe().childrenOf(host))
                if (child.viewable && child.geometry == QRect(QPoint(), size))
                    return child;
        return std::nullopt;
    }
};

} // namespace

TEST_F(EngineHostTest, DrawsInTheGivenWindowAtItsSizeFollowsItsResizeAndEndsWithItOrOnSigterm)
{
    // how the window is named, whether the test ends the run by destroying the window (else SIGTERM)
    const struct {
        const char* name;
        bool byArgument;
        bool hex;
        bool destroy;
    } cases[] = {
        {"--window-id in decimal, window destroyed", true, false, true},
        {"XSCREENSAVER_WINDOW in hex, SIGTERM", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize first(320, 240), second(400, 300);
        // The host sits at (100, 80), so its own pixels differ from the engine's full-screen runs
        // in the other tests.
        const std::uint32_t host = probe().createWindow(QRect(QPoint(100, 80), first), qRgb(0, 0, 0));
        // Hex form through arg(host, 0, 16): a window 4194305 becomes "0x400001".
        const QString id = c.hex ? QStringLiteral("0x%1").arg(host, 0, 16) : QString::number(host);
        QProcessEnvironment manager;
        if (!c.byArgument)
            manager.insert("XSCREENSAVER_WINDOW", id);
        // In the environment case the engine gets only "-root", so it must take the window from
        // XSCREENSAVER_WINDOW.
        start(c.byArgument ? QStringList{"--window-id", id} : QStringList{"-root"}, std::nullopt, manager);

        ASSERT_TRUE(sceneShowsIn(host, first)) << standardError().toStdString();
        const auto inside = childWindow(host, first);
        ASSERT_TRUE(inside) << "no window of the engine fills the host";
        EXPECT_EQ(inside->name, "Started");
        // Every top-level window of the engine's process must stay unmapped: its only visible
        // window is the child inside the host.
        for (const X11Probe::TopLevel& own : probe().topLevelsOf(engine().processId()))
            EXPECT_FALSE(own.viewable) << "the engine mapped a window of its own: " << own.name.toStdString();

        // Input in the host belongs to its owner: it does not end the engine.
        probe().focus(host);
        ASSERT_TRUE(probe().pressKey(XK_a));
        probe().movePointer({150, 100});
        probe().movePointer({350, 250});
        // Still running after a second means the key and the two pointer moves did not end it,
        // unlike the full-screen runs.
        EXPECT_FALSE(endsWithin(1000)) << "input in the host ended the engine";

        probe().resizeWindow(host, second);
        EXPECT_TRUE(childWindow(host, second)) << "the engine did not follow the host's new size";
        EXPECT_TRUE(sceneShowsIn(host, second));

        // Both ways of ending must give a normal exit with code 0.
        if (c.destroy)
            probe().destroyWindow(host);
        else
            engine().terminate();
        ASSERT_TRUE(endsWithin(5000)) << "the engine is still running";
        EXPECT_EQ(engine().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(exitCode(), 0) << standardError().toStdString();
        // In the SIGTERM case the host outlives the engine, so it is removed here; each pass
        // creates its own host.
        if (!c.destroy)
            probe().destroyWindow(host);
    }
}

// "twelve" is not a number at all, while 0x7ffffff parses but names no window. The second case
// also uses the single-dash spelling; both must exit with 2 and say why on standard error.
TEST_F(EngineHostTest, AWindowIdThatNamesNoWindowIsRefusedWithCodeTwo)
{
    // the arguments, what the engine says
    const struct {
        QStringList arguments;
        const char* says;
    } cases[] = {
        {{"--window-id", "twelve"}, "--window-id names no window"},
        {{"-window-id", "0x7ffffff"}, "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        start(c.arguments);
        ASSERT_TRUE(endsWithin(10000));
        EXPECT_EQ(exitCode(), 2);
        EXPECT_TRUE(standardError().contains(c.says)) << standardError().toStdString();
    }
}

TEST_F(EngineHostTest, TwoMonitorsBothShowTheSceneAtTheirOwnSizeAndAKeyOnEitherEndsBoth)
{
    // The two areas split the 640 x 480 screen side by side: 400 + 240 = 640.
    const QRect left(0, 0, 400, 480), right(400, 0, 240, 480);
    // The xrandr monitor geometry is width/millimetres x height/millimetres + x + y; the left area
    // gives "400/100x480/100+0+0".
    const auto monitor = [](const QRect& r) {
        return QStringLiteral("%1/100x%2/100+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display());
    // The first monitor is bound to the output named "screen" and the second to none, so both are
    // logical areas of the one virtual screen.
    for (const auto& [name, area, output] : {std::tuple{"Left", left, "screen"}, std::tuple{"Right", right, "none"}}) {
        QProcess xrandr;
        xrandr.setProcessEnvironment(environment);
        xrandr.start("xrandr", {"--setmonitor", name, monitor(area), output});
        ASSERT_TRUE(xrandr.waitForFinished(10000) && xrandr.exitCode() == 0) << xrandr.readAllStandardError().toStdString();
    }
    for (const QRect& keyOn : {left, right}) {
        SCOPED_TRACE(keyOn.x());
        // The pointer is placed before the start, so no pointer move happens while the show is up.
        probe().movePointer(left.center());
        start();
        std::map<int, X11Probe::TopLevel> shown; // by left edge
        // Keyed by left edge, the map ends up with entries 0 and 400. The loop stops once both are
        // seen, or after 20 s.
        for (int waited = 0; waited < 20000 && shown.size() < 2; waited += 100, QThread::msleep(100))
            for (const X11Probe::TopLevel& w : probe().topLevelsOf(engine().processId()))
                if (w.viewable && w.name == "Started")
                    shown[w.geometry.x()] = w;
        ASSERT_EQ(shown.size(), 2u) << standardError().toStdString();
        EXPECT_EQ(shown[left.x()].geometry, left);
        EXPECT_EQ(shown[right.x()].geometry, right);
        for (const QRect& area : {left, right})
            EXPECT_TRUE(sceneShowsIn(shown[area.x()].id, area.size())) << "no scene at x " << area.x();

        // A key in either monitor's window must end the whole process, so no window of it remains
        // afterwards.
        probe().focus(shown[keyOn.x()].id);
        ASSERT_TRUE(probe().pressKey(XK_Escape));
        ASSERT_TRUE(endsWithin(5000)) << "a key on one monitor did not end the show";
        EXPECT_EQ(exitCode(), 0);
        EXPECT_TRUE(probe().topLevelsOf(engine().processId()).isEmpty());
    }
}
