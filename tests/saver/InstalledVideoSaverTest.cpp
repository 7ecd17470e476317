// A video saver as a screen-saver manager meets it: published, packed by our installer
// compiler, installed, and run as a program of its own under X. The video shows red, then
// green; what the saver shows is read back from the X server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "PublishRun.h"
#include "InstalledRun.h"
#include "X11Probe.h"
#include "platform/media/TestVideos.h"
#include "platform/media/VideoShape.h"
#include "project/ProjectFile.h"
#include "publish/InstallerScript.h"
#include "publish/SaverPackage.h"
#include "support/EventWait.h"
#include "support/TempDir.h"
#include "tools/SetupFixture.h"

namespace {

const QString kTitle = QStringLiteral("Colour Film");
const SaverDescriptor kDescriptor{"4", "Test Works", "http://example.org", "mail@example.org", kTitle};
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kHostColour = qRgb(255, 0, 255);
constexpr int kColourMs = 1500;

constexpr std::uint32_t kSpaceKey = 0x0020;
constexpr int kStartTimeoutMs = 20000;
constexpr int kEndTimeoutMs = 10000;

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 40 && std::abs(qGreen(a) - qGreen(b)) <= 40 &&
           std::abs(qBlue(a) - qBlue(b)) <= 40;
}

bool allShow(const std::optional<QList<QRgb>>& samples, QRgb colour)
{
    return samples && !samples->isEmpty() &&
           std::all_of(samples->begin(), samples->end(), [&](QRgb c) { return near(c, colour); });
}

// The middle and a point near each corner of an area.
QList<QPoint> samplePoints(const QRect& area)
{
    const int dx = area.width() / 10;
    const int dy = area.height() / 10;
    return {area.center(), area.topLeft() + QPoint(dx, dy), area.topRight() + QPoint(-dx, dy),
            area.bottomLeft() + QPoint(dx, -dy), area.bottomRight() + QPoint(-dx, -dy)};
}

// The publishing run for a video project whose video lies in a folder of the author's.
QString publishVideoSaver(const TempDir& dir)
{
    QDir().mkpath(dir.file("clips"));
    Project project;
    project.VideoPath = dir.file("clips/film.avi");
    project.VideoRestart = true;
    const QString problem = testvideos::makeVideo(project.VideoPath, {Qt::red, Qt::green}, kColourMs);
    if (!problem.isEmpty())
        return problem;
    return publishProject(dir, project, kDescriptor, QStringLiteral("film.lmq"));
}

class InstalledVideoSaver : public InstalledRun<InstalledVideoSaver> {
public:
    static QString publish(const TempDir& dir) { return publishVideoSaver(dir); }
    static QString title() { return kTitle; }

protected:
    void SetUp() override
    {
        InstalledRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(QFileInfo(saverFolder() + "/film.avi").isFile()) << "the video is installed";
    }

    // Waits until every point of `area` in `window` shows `colour`.
    bool waitForColour(const QProcess& saver, std::uint32_t window, const QList<QPoint>& points, QRgb colour)
    {
        return waitFor([&] { return allShow(probe->colours(window, points), colour) || saver.state() == QProcess::NotRunning; },
                       kStartTimeoutMs) &&
               saver.state() == QProcess::Running;
    }

};

const QPoint kRestingPointer(700, 500);

struct ExitInput {
    const char* name;
    std::function<void(X11Probe&)> give;
};

void PrintTo(const ExitInput& input, std::ostream* out) { *out << input.name; }

class FullScreenVideoSaver : public InstalledVideoSaver, public ::testing::WithParamInterface<ExitInput> {};

TEST_P(FullScreenVideoSaver, PlaysTheVideoOverTheScreenAndEndsOnInput)
{
    probe->movePointer(kRestingPointer);
    QProcess& saver = startSaver({"/s"});
    // The 4:3 video keeps its shape, centred on the screen, black beside it.
    const QRect screen(QPoint(0, 0), probe->screenSize());
    const QRect picture = media::fittedRect(QSize(4, 3), screen);
    const QList<QPoint> points = samplePoints(picture);
    ASSERT_TRUE(waitForColour(saver, probe->root(), points, kRed)) << "the video's red does not fill its place";
    ASSERT_TRUE(waitForColour(saver, probe->root(), points, kGreen)) << "the video's green does not follow";
    if (picture.left() > 8) {
        const QList<QPoint> beside{{picture.left() / 2, screen.center().y()}, {(picture.right() + screen.right()) / 2, 8}};
        EXPECT_TRUE(allShow(probe->colours(probe->root(), beside), kBlack)) << "beside the video the screen is not black";
    }

    // 15 pixels from where the pointer was when the video started is not enough.
    probe->movePointer(kRestingPointer + QPoint(15, 0));
    EXPECT_FALSE(saver.waitForFinished(300)) << "a move of 15 pixels ended the saver";

    GetParam().give(*probe);
    ASSERT_TRUE(saver.waitForFinished(kEndTimeoutMs)) << "the saver is still running";
    EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(saver.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    InstalledVideoSaver, FullScreenVideoSaver,
    ::testing::Values(ExitInput{"KeyPress", [](X11Probe& x) { ASSERT_TRUE(x.pressKey(kSpaceKey)); }},
                      ExitInput{"MouseMoveOf16Pixels", [](X11Probe& x) { x.movePointer(kRestingPointer + QPoint(16, 0)); }},
                      ExitInput{"Click", [](X11Probe& x) { x.click(kRestingPointer + QPoint(15, 0)); }}),
    [](const ::testing::TestParamInfo<ExitInput>& info) { return std::string(info.param.name); });

// In a preview the video takes the top-left 154 by 113 pixels of the host; the rest is the black panel.
TEST_F(InstalledVideoSaver, PreviewPlaysInTheTopLeftOfTheHostAndEndsWithTheHost)
{
    const QRect hostArea(200, 150, 320, 200);
    const std::uint32_t host = probe->createWindow(hostArea, kHostColour);
    QProcess& saver = startSaver({"/p", QString::number(host)});

    const QList<QPoint> video = samplePoints(QRect(0, 0, 154, 113));
    const QList<QPoint> outside{{250, 60}, {80, 170}, {300, 190}};
    ASSERT_TRUE(waitForColour(saver, host, video, kRed)) << "the video's red is not in the top left";
    EXPECT_TRUE(allShow(probe->colours(host, outside), kBlack)) << "outside the video the panel is not black";
    ASSERT_TRUE(waitForColour(saver, host, video, kGreen)) << "the video's green does not follow";
    for (const X11Probe::TopLevel& w : probe->topLevelsOf(saver.processId()))
        EXPECT_FALSE(w.viewable) << "the preview shows a window of its own: " << w.name.toStdString();

    probe->movePointer(hostArea.center());
    probe->movePointer(hostArea.center() + QPoint(40, 30));
    ASSERT_TRUE(probe->pressKey(kSpaceKey));
    EXPECT_FALSE(saver.waitForFinished(1000)) << "input ended the preview";

    probe->destroyWindow(host);
    ASSERT_TRUE(saver.waitForFinished(kEndTimeoutMs)) << "the preview outlives its host";
    EXPECT_EQ(saver.exitCode(), 0);
}

} // namespace
