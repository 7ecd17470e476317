// A 3D saver as a screen-saver manager meets it: a 3D project published with its textures,
// packed by our installer compiler, installed, and run as a program of its own under X. The
// saver hands the full-screen show to the 3D engine, whose window is seen through the X server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <csignal>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>

#include "InstalledRun.h"
#include "Published3DSaver.h"
#include "PublishRun.h"
#include "X11Probe.h"
#include "project/TextFiles.h"
#include "support/EventWait.h"
#include "support/TempDir.h"
#include "tools/SetupFixture.h"

namespace {

// Space only turns the camera in this project's scene; any other key ends it.
constexpr std::uint32_t kEndKey = 0xff09; // Tab
constexpr std::uint32_t kEscapeKey = 0xff1b;
constexpr int kBoundMs = 30000;

// A process that has ended but not been waited for yet counts as gone.
bool alive(qint64 pid)
{
    return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)) &&
           !TempDir::read(QStringLiteral("/proc/%1/stat").arg(pid)).contains(") Z");
}

int distinctColours(const QList<QRgb>& colours)
{
    std::set<QRgb> seen;
    for (QRgb c : colours)
        seen.insert(c & 0xf0f0f0);
    return int(seen.size());
}

QList<QPoint> grid(QSize size)
{
    QList<QPoint> points;
    for (int y = 1; y < 8; ++y)
        for (int x = 1; x < 8; ++x)
            points << QPoint(size.width() * x / 8, size.height() * y / 8);
    return points;
}

class Installed3DSaver : public InstalledRun<Installed3DSaver> {
public:
    static QString publish(const TempDir& dir) { return publish3DSaver(dir); }
    static QString title() { return kTitle3D; }

protected:
    // The engine the saver started goes too.
    void TearDown() override
    {
        for (const auto& saver : savers)
            for (qint64 child : childrenOf(saver->processId()))
                ::kill(pid_t(child), SIGKILL);
        InstalledRun::TearDown();
    }

    // The engine the saver started and its "Started" window, once it shows the scene.
    struct Engine {
        qint64 pid = 0;
        X11Probe::TopLevel window;
    };
    std::optional<Engine> waitForEngine(const QProcess& saver)
    {
        std::optional<Engine> found;
        waitFor([&] {
            for (qint64 child : childrenOf(saver.processId()))
                for (const X11Probe::TopLevel& w : probe->topLevelsOf(child))
                    if (w.viewable && w.name == "Started") {
                        const auto colours = probe->colours(probe->root(), grid(w.geometry.size()));
                        if (colours && distinctColours(*colours) >= 3)
                            found = Engine{child, w};
                    }
            return found.has_value() || saver.state() == QProcess::NotRunning;
        }, kBoundMs);
        return found;
    }

};

} // namespace

TEST_F(Installed3DSaver, TheInstallCarriesTheEngineItsFilesAndExactlyThisProjectsTextures)
{
    const QString folder = saverFolder();
    EXPECT_TRUE(QFileInfo(folder + "/3dcore").isExecutable());
    EXPECT_EQ(TempDir::read(folder + "/3dcore"), TempDir::read(programFolder() + "/3dcore"));
    EXPECT_EQ(QDir(folder + "/temp_photos").entryList(QDir::Files), (QStringList{"1.jpg", "2.jpg"}));
    EXPECT_EQ(QImage(folder + "/temp_photos/1.jpg").size(), QSize(512, 512));
    EXPECT_EQ(TempDir::read(folder + "/3dtemp.dat"), QByteArray("640\r\n480\r\n0\r\n1\r\n30\r\n0\r\n2\r\n"));
    EXPECT_EQ(QDir(folder + "/profiles").entryList(QDir::Files), QDir(programFolder() + "/profiles").entryList(QDir::Files));
    EXPECT_EQ(QDir(folder + "/textures").entryList(QDir::Files), QDir(programFolder() + "/textures").entryList(QDir::Files));
    EXPECT_TRUE(QFileInfo::exists(folder + "/info2.dat"));
}

TEST_F(Installed3DSaver, FullScreenHandsTheShowToTheEngineAndAKeyEndsBoth)
{
    QProcess& saver = startSaver({"/s"});
    const std::optional<Engine> engine = waitForEngine(saver);
    ASSERT_TRUE(engine) << "no engine window shows a scene";
    EXPECT_EQ(engine->window.geometry.size(), probe->screenSize());
    // The saver's own window has shrunk out of the way.
    for (const X11Probe::TopLevel& w : probe->topLevelsOf(saver.processId()))
        if (w.viewable)
            EXPECT_LE(w.geometry.width() * w.geometry.height(), 1) << w.name.toStdString();

    probe->focus(engine->window.id);
    ASSERT_TRUE(probe->pressKey(kEndKey));
    ASSERT_TRUE(saver.waitForFinished(kBoundMs)) << "the saver is still running";
    EXPECT_EQ(saver.exitCode(), 0);
    EXPECT_FALSE(alive(engine->pid)) << "the engine is still running";
}

// With the password setting on, the engine asks the saver before it ends: a cancelled prompt
// keeps the scene on the screen.
TEST_F(Installed3DSaver, FullScreenWithPasswordKeepsTheSceneWhenThePromptIsCancelled)
{
    scratch.write("config/saver.conf", "[General]\nScreenSaveUsePassword=1\n");
    QProcess& saver = startSaver({"/s"});
    const std::optional<Engine> engine = waitForEngine(saver);
    ASSERT_TRUE(engine) << "no engine window shows a scene";

    probe->focus(engine->window.id);
    ASSERT_TRUE(probe->pressKey(kEndKey));
    std::optional<X11Probe::TopLevel> prompt;
    ASSERT_TRUE(waitFor([&] {
        for (const X11Probe::TopLevel& w : probe->topLevelsOf(saver.processId()))
            if (w.viewable && w.geometry.width() > 50)
                prompt = w;
        return prompt.has_value();
    }, kBoundMs)) << "no password prompt";
    probe->focus(prompt->id);
    ASSERT_TRUE(probe->pressKey(kEscapeKey));
    runEventsFor(1500);
    EXPECT_EQ(saver.state(), QProcess::Running) << "a cancelled prompt ended the saver";
    bool engineShown = false;
    for (const X11Probe::TopLevel& w : probe->topLevelsOf(engine->pid))
        engineShown = engineShown || (w.viewable && w.name == "Started");
    EXPECT_TRUE(engineShown) << "the scene was uncovered";
}

// Under a screen-saver manager ("--root", its window in XSCREENSAVER_WINDOW) the engine draws
// in the manager's window and no window of ours shows; however the saver ends, the engine goes too.
TEST_F(Installed3DSaver, InAManagersWindowTheEngineDrawsThereAndEndsWithTheSaver)
{
    // how the manager ends the show
    const struct {
        const char* name;
        std::function<void(QProcess& saver, std::uint32_t window)> end;
        bool cleanExit;
    } cases[] = {
        {"SIGTERM", [](QProcess& saver, std::uint32_t) { saver.terminate(); }, true},
        {"window destroyed", [this](QProcess&, std::uint32_t window) { probe->destroyWindow(window); }, true},
        {"SIGKILL", [](QProcess& saver, std::uint32_t) { saver.kill(); }, false},
    };
    const QRect area(60, 40, 480, 360);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t window = probe->createWindow(area, qRgb(0, 0, 0));
        environment.insert("XSCREENSAVER_WINDOW", QStringLiteral("0x%1").arg(window, 0, 16));
        QProcess& saver = startSaver({"--root"});
        std::optional<QList<QRgb>> colours;
        const bool shown = waitFor([&] {
            colours = probe->colours(window, grid(area.size()));
            return (colours && distinctColours(*colours) >= 3) || saver.state() == QProcess::NotRunning;
        }, kBoundMs);
        ASSERT_TRUE(shown && saver.state() == QProcess::Running) << "no scene in the manager's window";
        const QList<qint64> engines = childrenOf(saver.processId());
        ASSERT_EQ(engines.size(), 1);
        for (qint64 pid : {saver.processId(), engines.first()})
            for (const X11Probe::TopLevel& w : probe->topLevelsOf(pid))
                EXPECT_FALSE(w.viewable) << "a window of its own: " << w.name.toStdString();
        // Input is the manager's to judge.
        probe->movePointer(area.center());
        probe->movePointer(area.center() + QPoint(50, 30));
        ASSERT_TRUE(probe->pressKey(kEndKey));
        EXPECT_FALSE(saver.waitForFinished(1000)) << "input ended the saver";

        c.end(saver, window);
        ASSERT_TRUE(saver.waitForFinished(kBoundMs)) << "the saver is still running";
        if (c.cleanExit) {
            EXPECT_EQ(saver.exitCode(), 0);
        }
        EXPECT_TRUE(waitFor([&] { return !alive(engines.first()); }, 5000))
            << "the engine outlived the saver";
        probe->destroyWindow(window);
    }
}

TEST_F(Installed3DSaver, PreviewShowsTheStillPictureInTheHostAndStartsNoEngine)
{
    // the previews of Windows and of X11 managers; the latter even with a manager's window set
    for (const QString& option : {QStringLiteral("/p"), QStringLiteral("-window-id"), QStringLiteral("--window-id")}) {
        SCOPED_TRACE(option.toStdString());
        const QRect hostArea(200, 150, 304, 224);
        const std::uint32_t host = probe->createWindow(hostArea, qRgb(0, 0, 0));
        const std::uint32_t manager = probe->createWindow(QRect(0, 0, 100, 100), qRgb(0, 0, 0));
        environment.insert("XSCREENSAVER_WINDOW", QString::number(manager));
        QProcess& saver = startSaver({option, QString::number(host)});
        std::optional<QList<QRgb>> colours;
        const bool shown = waitFor([&] {
            colours = probe->colours(host, grid(hostArea.size()));
            return colours && distinctColours(*colours) >= 6;
        }, kBoundMs);
        ASSERT_TRUE(shown) << "no multicoloured picture fills the host";
        EXPECT_TRUE(childrenOf(saver.processId()).isEmpty()) << "a preview started the engine";
        probe->destroyWindow(host);
        ASSERT_TRUE(saver.waitForFinished(kBoundMs));
        probe->destroyWindow(manager);
    }
}
