// A Flash saver published, packed and installed, then run as a program of its own under X:
// the movie it carries plays full screen and inside a preview host, from the saver folder,
// with nothing of the build tree in use.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include <iostream>
#include <memory>
#include <optional>

#include "PublishRun.h"
#include "InstalledRun.h"
#include "X11Probe.h"
#include "platform/flash/TestSwf.h"
#include "project/ProjectFile.h"
#include "publish/InstallerScript.h"
#include "publish/SaverPackage.h"
#include "support/EventWait.h"
#include "support/TempDir.h"
#include "tools/SetupFixture.h"

namespace {

const QString kFlashTitle = QStringLiteral("Colour Movie");
const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255);
constexpr std::uint32_t kSpace = 0x0020;
constexpr int kFirstFrameMs = 40000; // the web engine starts in a process of its own
constexpr int kEndMs = 10000;

bool near(QRgb shown, const QColor& wanted)
{
    return qAbs(qRed(shown) - wanted.red()) <= 16 && qAbs(qGreen(shown) - wanted.green()) <= 16 &&
           qAbs(qBlue(shown) - wanted.blue()) <= 16;
}

bool isMovieColour(QRgb shown) { return near(shown, kRed) || near(shown, kGreen) || near(shown, kBlue); }

// The editor's publishing run for a Flash project whose movie lies in its own folder: the
// movie (three frames, red, green, blue) travels into the package under its file name.
QString publishFlashSaver(const TempDir& dir)
{
    QDir().mkpath(dir.file("movies"));
    testswf::Movie movie;
    movie.frames = {kRed, kGreen, kBlue};
    movie.framesPerSecond = 4;
    Project project;
    project.SwfPath = dir.write("movies/colours.swf", testswf::zlibCompressed(testswf::plain(movie)));
    const SaverDescriptor descriptor{"3", "Test Works", "http://example.org", "mail@example.org", kFlashTitle};
    const QString problem = publishProject(dir, project, descriptor, QStringLiteral("movie.lmq"),
                                           [](const StagedPackage& staged, InstallerScriptInput&) {
                                               return QFileInfo(staged.packageFolder + "/colours.swf").isFile()
                                                          ? QString()
                                                          : QStringLiteral("the movie is not in the package");
                                           });
    if (!problem.isEmpty())
        return problem;
    QDir(dir.file("movies")).removeRecursively(); // the author's movie is gone: the saver plays its own copy
    return {};
}

class InstalledFlashSaver : public InstalledRun<InstalledFlashSaver> {
public:
    static QString publish(const TempDir& dir) { return publishFlashSaver(dir); }
    static QString title() { return kFlashTitle; }

protected:
    void SetUp() override
    {
        InstalledRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(QFileInfo(saverFolder() + "/colours.swf").isFile());
        environment.insert("LUMARQ_DEBUG", "1");
    }

    void startSaver(const QStringList& arguments) { saver = &InstalledRun::startSaver(arguments); }

    // One of the movie's colours shown at `point` of `window`.
    bool waitForMovieIn(std::uint32_t window, QPoint point)
    {
        return waitFor([&] {
            const auto shown = probe->colours(window, {point});
            return (shown && !shown->isEmpty() && isMovieColour(shown->first())) || saver->state() == QProcess::NotRunning;
        }, kFirstFrameMs) && saver->state() == QProcess::Running;
    }

    // No file of the source or build tree is mapped into the running saver.
    void expectNothingOfTheBuildTreeInUse()
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(saver->processId()));
        ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
        QDir buildTree = QFileInfo(QStringLiteral(LUMARQ_EXE)).absoluteDir(); // build/lumarq
        buildTree.cdUp();
        const QString tree = buildTree.absolutePath() + "/";
        for (const QByteArray& line : maps.readAll().split('\n'))
            EXPECT_FALSE(QString::fromLocal8Bit(line).contains(tree)) << line.toStdString();
    }

    QProcess* saver = nullptr;
};

TEST_F(InstalledFlashSaver, FullScreenPlaysTheMovieFromTheSaverFolderAndEndsOnAKey)
{
    probe->movePointer(QPoint(5, 5));
    startSaver({"/s"});
    std::optional<X11Probe::TopLevel> screen;
    ASSERT_TRUE(waitFor([&] {
        for (const X11Probe::TopLevel& w : probe->topLevelsOf(saver->processId()))
            if (w.viewable && w.geometry == QRect(QPoint(0, 0), probe->screenSize()))
                screen = w;
        return screen.has_value() || saver->state() == QProcess::NotRunning;
    }, kFirstFrameMs) && screen) << "no full-screen window";
    const QPoint middle(probe->screenSize().width() / 2, probe->screenSize().height() / 2);
    ASSERT_TRUE(waitForMovieIn(probe->root(), middle))
        << "the movie's colours never showed: " << std::hex << probe->colours(probe->root(), {middle}).value_or(QList<QRgb>{0}).value(0);
    // It plays: another of its colours follows.
    const QRgb first = probe->colours(probe->root(), {middle})->first();
    EXPECT_TRUE(waitFor([&] {
        const auto shown = probe->colours(probe->root(), {middle});
        return shown && !shown->isEmpty() && isMovieColour(shown->first()) && !near(shown->first(), QColor(first));
    }, 5000));
    expectNothingOfTheBuildTreeInUse();

    probe->focus(screen->id);
    ASSERT_TRUE(probe->pressKey(kSpace));
    ASSERT_TRUE(saver->waitForFinished(kEndMs)) << "a key did not end it";
    EXPECT_EQ(saver->exitCode(), 0);
}

TEST_F(InstalledFlashSaver, PreviewPlaysTheMovieInsideTheHostAndEndsWithIt)
{
    const QRect hostArea(100, 80, 320, 240);
    const std::uint32_t host = probe->createWindow(hostArea, qRgb(255, 0, 255));
    startSaver({"/p", QString::number(host)});
    // What the screen shows at the host's middle: the host holds the saver's window.
    ASSERT_TRUE(waitForMovieIn(probe->root(), hostArea.center())) << "the movie's colours never showed in the host";
    for (const X11Probe::TopLevel& w : probe->topLevelsOf(saver->processId()))
        EXPECT_FALSE(w.viewable) << "the preview shows a window of its own: " << w.name.toStdString();
    probe->movePointer(hostArea.center() + QPoint(40, 30));
    EXPECT_FALSE(saver->waitForFinished(1000)) << "input ended the preview";
    probe->destroyWindow(host);
    ASSERT_TRUE(saver->waitForFinished(kEndMs)) << "the preview outlived its host";
    EXPECT_EQ(saver->exitCode(), 0);
}

} // namespace
