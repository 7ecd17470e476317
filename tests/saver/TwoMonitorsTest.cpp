// The installed saver on two monitors side by side of different sizes, seen through an X server
// of the test's own: one X screen split into two RandR monitors, as a desktop spanning two
// displays has it. Each monitor plays the show at its own size, and input on either ends it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <functional>
#include <map>
#include <set>
#include <iostream>
#include <memory>
#include <optional>

#include "InstalledRun.h"
#include "Published3DSaver.h"
#include "PublishedSaver.h"
#include "X11Probe.h"
#include "support/EventWait.h"
#include "support/TempDir.h"
#include "tools/SetupFixture.h"

namespace {

// A 16:9 monitor on the left (the primary one) and a 4:3 monitor on the right: a copy of the
// left one scaled to the right one would leave black bands above and below.
const QRect kLeft(0, 0, 1280, 720);
const QRect kRight(1280, 0, 800, 600);
const QPoint kOnTheRight = kRight.center();

constexpr std::uint32_t kSpaceKey = 0x0020;  // X11/keysymdef.h
constexpr std::uint32_t kEscapeKey = 0xff1b;
constexpr int kStartTimeoutMs = 20000;
constexpr int kEndTimeoutMs = 10000;

ProgramRun xrandr(const QStringList& arguments, const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    return runProgram("xrandr", arguments, environment);
}

// "W/MMxH/MM+X+Y" at 96 dots per inch.
QString monitorGeometry(const QRect& r)
{
    const auto mm = [](int pixels) { return qRound(pixels * 25.4 / 96); };
    return QStringLiteral("%1/%2x%3/%4+%5+%6")
        .arg(r.width()).arg(mm(r.width())).arg(r.height()).arg(mm(r.height())).arg(r.x()).arg(r.y());
}

class TwoMonitors : public ::testing::Test {
protected:
    // An X server whose one screen spans both monitors. The left monitor takes over the screen's
    // single output, so the server stops reporting that output as a monitor of its own; the right
    // monitor has no output. The saver is published once and installed afresh for every case.
    static void SetUpTestSuite()
    {
        server_ = std::make_unique<QProcess>();
        const QRect screen = kLeft.united(kRight);
        server_->start("Xvfb", {"-displayfd", "1", "-screen", "0",
                                QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), "+extension",
                                "RANDR", "-noreset", "-nolisten", "tcp"});
        if (!server_->waitForStarted() || !server_->waitForReadyRead(20000)) {
            problem_ = "Xvfb did not start: " + server_->errorString();
            return;
        }
        display_ = ':' + QString::fromLatin1(server_->readLine()).trimmed();
        const ProgramRun left = xrandr({"--setmonitor", "Left", monitorGeometry(kLeft), "screen"}, display_);
        const ProgramRun right = xrandr({"--setmonitor", "Right", monitorGeometry(kRight), "none"}, display_);
        if (left.exitCode != 0 || right.exitCode != 0) {
            problem_ = "xrandr could not split the screen: " + left.errors + right.errors;
            return;
        }
        qputenv("DISPLAY", display_.toLocal8Bit()); // the probe's server
    }

    static void TearDownTestSuite()
    {
        if (server_) {
            server_->terminate();
            server_->waitForFinished(5000);
            server_.reset();
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(problem_.isEmpty()) << problem_.toStdString();
        probe = std::make_unique<X11Probe>();
        ASSERT_TRUE(probe->problem().isEmpty()) << probe->problem().toStdString();
        installFresh(publishedOnce<publishSaver>(), kTitle, folders);
        ASSERT_FALSE(HasFatalFailure());

        environment = saverEnvironment(folders, scratch.file("config"));
        environment.insert("DISPLAY", display_);
        environment.remove("XSCREENSAVER_WINDOW");
    }

    void TearDown() override { endSaverProcess(saver, HasFailure()); }

    void startSaver(const QStringList& arguments, const QString& title = kTitle)
    {
        saver.setProcessEnvironment(environment);
        saver.setProcessChannelMode(QProcess::MergedChannels);
        saver.start(folders.system() + '/' + title + QStringLiteral(".scr"), arguments);
        ASSERT_TRUE(saver.waitForStarted()) << saver.errorString().toStdString();
    }

    // The slide every sample point of `area` (root coordinates) shows, once one does.
    std::optional<int> waitForSlide(const QRect& area)
    {
        std::optional<int> shown;
        waitFor([&] {
            shown = slideShownBy(probe->colours(probe->root(), samplePoints(area)));
            return shown.has_value() || saver.state() == QProcess::NotRunning;
        }, kStartTimeoutMs);
        return shown;
    }

    void expectBothMonitorsPlay()
    {
        const std::optional<int> left = waitForSlide(kLeft);
        const std::optional<int> right = waitForSlide(kRight);
        ASSERT_TRUE(left) << "no slide fills the left monitor";
        ASSERT_TRUE(right) << "no slide fills the right monitor";
        EXPECT_EQ(*left, kFirstSlideShown);
        EXPECT_EQ(*right, kFirstSlideShown) << "the monitors change slides together";
    }

    std::optional<X11Probe::TopLevel> waitForWindowOtherThan(const QList<std::uint32_t>& known)
    {
        std::optional<X11Probe::TopLevel> found;
        waitFor([&] {
            for (const X11Probe::TopLevel& w : probe->topLevelsOf(saver.processId()))
                if (w.viewable && !known.contains(w.id))
                    found = w;
            return found.has_value() || saver.state() == QProcess::NotRunning;
        }, kStartTimeoutMs);
        return found;
    }

    QList<std::uint32_t> viewableWindows() const
    {
        QList<std::uint32_t> ids;
        for (const X11Probe::TopLevel& w : probe->topLevelsOf(saver.processId()))
            if (w.viewable)
                ids << w.id;
        return ids;
    }

    // The 3D saver, published the first time a case needs it, installed beside the slide show.
    void install3DSaver()
    {
        installFresh(publishedOnce<publish3DSaver>(), kTitle3D, folders);
    }

    std::unique_ptr<X11Probe> probe;
    InstallFolders folders;
    TempDir scratch;
    QProcessEnvironment environment;
    QProcess saver;

private:
    static inline std::unique_ptr<QProcess> server_;
    static inline QString display_;
    static inline QString problem_;
};

struct RunOnTwoMonitors {
    const char* name;
    QStringList arguments;
    std::function<void(X11Probe&)> inputOnTheRight;
};

void PrintTo(const RunOnTwoMonitors& run, std::ostream* out) { *out << run.name; }

class EveryMonitor : public TwoMonitors, public ::testing::WithParamInterface<RunOnTwoMonitors> {};

TEST_P(EveryMonitor, PlaysTheShowOnBothMonitorsAndEndsOnInputOnTheRightOne)
{
    probe->movePointer(kOnTheRight);
    startSaver(GetParam().arguments);
    expectBothMonitorsPlay();
    ASSERT_EQ(saver.state(), QProcess::Running);

    GetParam().inputOnTheRight(*probe);
    ASSERT_TRUE(saver.waitForFinished(kEndTimeoutMs)) << "input on the right monitor did not end the saver";
    EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(saver.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    InstalledSaver, EveryMonitor,
    ::testing::Values(
        RunOnTwoMonitors{"KeyPress", {"/s"}, [](X11Probe& x) { ASSERT_TRUE(x.pressKey(kSpaceKey)); }},
        RunOnTwoMonitors{"Click", {"/s"}, [](X11Probe& x) { x.click(kOnTheRight); }},
        RunOnTwoMonitors{"MouseMoveOf3Pixels", {"/s"}, [](X11Probe& x) { x.movePointer(kOnTheRight + QPoint(0, 3)); }},
        // A manager's root mode without a window of its own plays as "/s" does.
        RunOnTwoMonitors{"RootModeKeyPress", {"-root"}, [](X11Probe& x) { ASSERT_TRUE(x.pressKey(kSpaceKey)); }}),
    [](const ::testing::TestParamInfo<RunOnTwoMonitors>& info) { return std::string(info.param.name); });

// With the password setting on, a key while the pointer rests on the right monitor opens the
// prompt as a key on the left one does; a cancelled prompt leaves both monitors playing.
TEST_F(TwoMonitors, AKeyOnTheRightMonitorAsksForThePassword)
{
    scratch.write("config/saver.conf", "[General]\nScreenSaveUsePassword=1\n");
    probe->movePointer(kOnTheRight);
    startSaver({"/s"});
    expectBothMonitorsPlay();
    const QList<std::uint32_t> playing = viewableWindows();

    ASSERT_TRUE(probe->pressKey(kSpaceKey));
    const auto prompt = waitForWindowOtherThan(playing);
    ASSERT_TRUE(prompt) << "no password prompt";
    EXPECT_LT(prompt->geometry.width(), kRight.width());
    ASSERT_EQ(saver.state(), QProcess::Running);

    ASSERT_TRUE(probe->pressKey(kEscapeKey));
    EXPECT_TRUE(waitFor([&] { return !viewableWindows().contains(prompt->id); }, kEndTimeoutMs))
        << "the prompt stays after Escape";
    EXPECT_EQ(saver.state(), QProcess::Running) << "a cancelled prompt ended the saver";
    EXPECT_TRUE(waitForSlide(kRight)) << "the right monitor stopped playing";
}

// The 3D saver's engine shows the scene on each monitor at that monitor's size, with nothing of the
// saver's over it; a key on either monitor ends the engine and the saver.
TEST_F(TwoMonitors, The3DSaverShowsTheSceneOnBothMonitorsAndAKeyOnEitherEndsIt)
{
    install3DSaver();
    ASSERT_FALSE(HasFatalFailure());
    // how the saver is run (a manager's root mode without a window of its own plays as "/s"),
    // the monitor the key is pressed on
    const struct {
        const char* argument;
        QRect keyOn;
    } cases[] = {{"/s", kLeft}, {"-root", kRight}};
    for (const auto& [argument, keyOn] : cases) {
        SCOPED_TRACE(argument);
        probe->movePointer(keyOn.center());
        startSaver({argument}, kTitle3D);
        std::map<int, X11Probe::TopLevel> scenes; // the engine's windows by their left edge
        qint64 engine = 0;
        waitFor([&] {
            for (const qint64 child : childrenOf(saver.processId()))
                for (const X11Probe::TopLevel& w : probe->topLevelsOf(engine = child))
                    if (w.viewable && w.name == QLatin1String("Started"))
                        scenes[w.geometry.x()] = w;
            return scenes.size() == 2 || saver.state() == QProcess::NotRunning;
        }, kStartTimeoutMs);
        ASSERT_EQ(scenes.size(), 2u) << "the engine does not show on both monitors";
        for (const QRect& monitor : {kLeft, kRight}) {
            EXPECT_EQ(scenes[monitor.x()].geometry, monitor);
            EXPECT_TRUE(waitFor([&] {
                std::set<QRgb> seen;
                for (const QRgb c : probe->colours(probe->root(), samplePoints(monitor)).value_or(QList<QRgb>()))
                    seen.insert(c & 0xf0f0f0);
                return seen.size() >= 3;
            }, kStartTimeoutMs)) << "no scene on the monitor at x " << monitor.x();
        }
        for (const X11Probe::TopLevel& w : probe->topLevelsOf(saver.processId()))
            EXPECT_FALSE(w.viewable && w.geometry.width() > 1) << "a saver window over the scene: " << w.name.toStdString();

        probe->focus(scenes[keyOn.x()].id);
        ASSERT_TRUE(probe->pressKey(kEscapeKey));
        ASSERT_TRUE(saver.waitForFinished(kEndTimeoutMs)) << "a key on one monitor did not end the saver";
        EXPECT_EQ(saver.exitCode(), 0);
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1/exe").arg(engine))) << "the engine is still running";
    }
}

// The installed saver's project copy with the choice of different slides on each monitor.
void chooseDifferentSlidesOnEachMonitor(const QString& saverFolder)
{
    const QString copy = saverFolder + QStringLiteral("/info.dat");
    Project project;
    ASSERT_TRUE(readProjectBytes(TempDir::read(copy), project).complete());
    project.Show.monitors = MonitorSlides::Different;
    WriteProjectFile(copy, project);
}

// Each monitor takes the next slide of the order, and the two change together: the left one
// shows the second slide and the right one the third, then the first and the second.
TEST_F(TwoMonitors, WithDifferentSlidesEachMonitorTakesTheNextSlideOfTheOrder)
{
    chooseDifferentSlidesOnEachMonitor(folders.system() + '/' + kTitle);
    ASSERT_FALSE(HasFatalFailure());
    startSaver({"/s"});
    // Both monitors read from one picture of the screen, so both are seen at the same moment.
    std::optional<int> left, right;
    const auto bothShow = [&](int onTheLeft, int onTheRight) {
        return waitFor([&] {
            const auto samples = probe->colours(probe->root(), samplePoints(kLeft) + samplePoints(kRight));
            left = samples ? slideShownBy(samples->mid(0, 5)) : std::nullopt;
            right = samples ? slideShownBy(samples->mid(5)) : std::nullopt;
            return (left == onTheLeft && right == onTheRight) || saver.state() == QProcess::NotRunning;
        }, kStartTimeoutMs);
    };
    EXPECT_TRUE(bothShow(kFirstSlideShown, kFirstSlideShown + 1))
        << "left " << left.value_or(-1) << ", right " << right.value_or(-1);
    EXPECT_TRUE(bothShow(0, 1)) << "after the change: left " << left.value_or(-1) << ", right " << right.value_or(-1);
    EXPECT_EQ(saver.state(), QProcess::Running);
}

// The preview plays in its host window alone: nothing of it appears on the other monitor.
TEST_F(TwoMonitors, ThePreviewStaysInItsHostWindow)
{
    const QRect hostArea(100, 100, 320, 200);
    const std::uint32_t host = probe->createWindow(hostArea, qRgb(255, 0, 255));
    startSaver({"/p", QString::number(host)});
    ASSERT_TRUE(waitForSlide(hostArea)) << "the preview does not play in its host";
    for (const X11Probe::TopLevel& w : probe->topLevelsOf(saver.processId()))
        EXPECT_FALSE(w.viewable && w.geometry.intersects(kRight)) << "a preview window on the right monitor";
    EXPECT_FALSE(slideShownBy(probe->colours(probe->root(), samplePoints(kRight))))
        << "the right monitor shows the show";
    probe->destroyWindow(host);
    EXPECT_TRUE(saver.waitForFinished(kEndTimeoutMs)) << "the preview outlives its host";
}

} // namespace
