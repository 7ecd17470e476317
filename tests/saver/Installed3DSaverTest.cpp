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
#include <iostream>
#include <memory>
#include <optional>
#include <set>

#include "PublishRun.h"
#include "InstalledRun.h"
#include "X11Probe.h"
#include "project/ProjectFile.h"
#include "project/TextFiles.h"
#include "publish/InstallerScript.h"
#include "publish/SaverPackage.h"
#include "publish/Scene3DPackage.h"
#include "scene3d/ProjectRunSettings.h"
#include "support/EventWait.h"
#include "support/TempDir.h"
#include "tools/SetupFixture.h"

namespace {

const QString kTitle3D = QStringLiteral("Scene Show");
const SaverDescriptor kDescriptor3D{"2", "Test Works", "", "", kTitle3D};
// Space only turns the camera in this project's scene; any other key ends it.
constexpr std::uint32_t kEndKey = 0xff09; // Tab
constexpr std::uint32_t kEscapeKey = 0xff1b;
constexpr int kBoundMs = 30000;

QString programFolder() { return QFileInfo(QStringLiteral(LUMARQ_EXE)).absolutePath(); }

// The editor's publishing run for a 3D project of two pictures. The engine folder holds
// textures of an earlier project, which must not travel.
QString publish3DSaver(const TempDir& dir)
{
    for (const char* sub : {"photos", "engine/temp_photos"})
        QDir().mkpath(dir.file(sub));
    dir.write("engine/temp_photos/3.jpg", "another project's private picture");
    Project project;
    for (const auto& [name, colour] : {std::pair{"magenta.png", QColor(Qt::magenta)}, std::pair{"cyan.png", QColor(Qt::cyan)}}) {
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = dir.file(QStringLiteral("photos/") + name);
        if (!picture.save(path))
            return "cannot write " + path;
        project.Textures << path;
    }
    project.SceneIndex = 0;
    return publishProject(dir, project, kDescriptor3D, QStringLiteral("scene.lmq"),
                          [&](const StagedPackage& staged, InstallerScriptInput& script) {
                              Scene3DPackageInput scene;
                              scene.textures = project.Textures;
                              scene.settings = runSettingsOf(project, QSize(640, 480));
                              scene.engineFolder = dir.file("engine");
                              scene.programFolder = programFolder();
                              scene.engineFileName = QStringLiteral("3dcore");
                              const QString folder3D = scene3DStagingFolder(staged.stagingFolder, kTitle3D);
                              script.executableFolder = folder3D + '/';
                              script.engineFileName = scene.engineFileName;
                              return stageScene3D(scene, folder3D);
                          });
}

// The processes whose parent is `pid`.
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 candidate = entry.toLongLong(&number);
        if (!number)
            continue;
        const QByteArray stat = TempDir::read("/proc/" + entry + "/stat");
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == pid)
            children << candidate;
    }
    return children;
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
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(engine->pid)) &&
                 !TempDir::read(QStringLiteral("/proc/%1/stat").arg(engine->pid)).contains(") Z"))
        << "the engine is still running";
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

TEST_F(Installed3DSaver, PreviewShowsTheStillPictureInTheHostAndStartsNoEngine)
{
    const QRect hostArea(200, 150, 304, 224);
    const std::uint32_t host = probe->createWindow(hostArea, qRgb(0, 0, 0));
    QProcess& saver = startSaver({"/p", QString::number(host)});
    std::optional<QList<QRgb>> colours;
    const bool shown = waitFor([&] {
        colours = probe->colours(host, grid(hostArea.size()));
        return colours && distinctColours(*colours) >= 6;
    }, kBoundMs);
    ASSERT_TRUE(shown) << "no multicoloured picture fills the host";
    EXPECT_TRUE(childrenOf(saver.processId()).isEmpty()) << "a preview started the engine";
    probe->destroyWindow(host);
    ASSERT_TRUE(saver.waitForFinished(kBoundMs));
}
