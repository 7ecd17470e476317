// The saver as a screen-saver manager meets it: published by the publishing code, packed by
// our installer compiler, installed by the installer, and run as a program of its own under
// X in each of its four modes. What the saver does is seen from outside, through the X server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "InstalledRun.h"
#include "PublishedSaver.h"
#include "X11Probe.h"
#include "support/EventWait.h"
#include "project/ProjectFile.h"
#include "publish/InstallerScript.h"
#include "publish/SaverPackage.h"
#include "support/TempDir.h"
#include "tools/SetupFixture.h"

namespace {

const QRgb kHostColour = qRgb(255, 0, 255);

// Keysyms (X11/keysymdef.h).
constexpr std::uint32_t kSpaceKey = 0x0020;
constexpr std::uint32_t kTabKey = 0xff09;
constexpr std::uint32_t kEscapeKey = 0xff1b;

constexpr int kStartTimeoutMs = 20000;
constexpr int kEndTimeoutMs = 10000;

// The descriptor as its lines, for readable comparisons.
std::vector<std::string> linesOf(const SaverDescriptor& d)
{
    std::vector<std::string> lines;
    for (const QString& line : QString::fromLocal8Bit(descriptorBytes(d)).split(QStringLiteral("\r\n")))
        lines.push_back(line.toStdString());
    return lines;
}

class InstalledSaver : public InstalledRun<InstalledSaver> {
public:
    static QString publish(const TempDir& dir) { return publishSaver(dir); }
    static QString title() { return kTitle; }

protected:
    void SetUp() override
    {
        InstalledRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(QFileInfo(saverPath()).isExecutable());
        ASSERT_EQ(TempDir::read(saverPath()), TempDir::read(LUMARQ_EXE)) << "the installed saver is the program";
        descriptorAtInstall = TempDir::read(descriptorPath());
        ASSERT_EQ(linesOf(descriptorFromBytes(descriptorAtInstall)), linesOf(kDescriptor));
    }

    QString descriptorPath() const { return saverFolder() + QStringLiteral("/info2.dat"); }

    // The first viewable top-level window of the saver that `wanted` accepts.
    std::optional<X11Probe::TopLevel> waitForWindow(const QProcess& saver,
                                                    const std::function<bool(const X11Probe::TopLevel&)>& wanted)
    {
        std::optional<X11Probe::TopLevel> found;
        waitFor([&] {
            for (const X11Probe::TopLevel& window : probe->topLevelsOf(saver.processId())) {
                if (window.viewable && wanted(window)) {
                    found = window;
                    return true;
                }
            }
            return saver.state() == QProcess::NotRunning;
        }, kStartTimeoutMs);
        return found;
    }

    std::optional<X11Probe::TopLevel> waitForFullScreenWindow(const QProcess& saver)
    {
        const QRect screen(QPoint(0, 0), probe->screenSize());
        return waitForWindow(saver, [&](const X11Probe::TopLevel& w) { return w.geometry == screen; });
    }

    // The first slide that fills the given area of `window` while the saver runs.
    std::optional<int> waitForSlide(const QProcess& saver, std::uint32_t window, const QRect& area)
    {
        std::optional<int> shown;
        waitFor([&] {
            shown = slideShownBy(probe->colours(window, samplePoints(area)));
            return shown.has_value() || saver.state() == QProcess::NotRunning;
        }, kStartTimeoutMs);
        return shown;
    }

    static void expectEndsByItself(QProcess& saver)
    {
        ASSERT_TRUE(saver.waitForFinished(kEndTimeoutMs)) << "the saver is still running";
        EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(saver.exitCode(), 0);
    }

    QByteArray descriptorAtInstall;
};

// Where the pointer rests when a full-screen saver starts; the exit rule measures from there.
const QPoint kRestingPointer(700, 500);

struct ExitInput {
    const char* name;
    std::function<void(X11Probe&)> give;
};

void PrintTo(const ExitInput& input, std::ostream* out) { *out << input.name; }

class FullScreenSaver : public InstalledSaver, public ::testing::WithParamInterface<ExitInput> {};

TEST_P(FullScreenSaver, CoversTheScreenShowsTheSecondSlideFirstAndEndsOnInput)
{
    probe->movePointer(kRestingPointer);
    QProcess& saver = startSaver({"/s"});
    const auto window = waitForFullScreenWindow(saver);
    ASSERT_TRUE(window) << "no window covers the screen";

    const std::optional<int> first = waitForSlide(saver, probe->root(), window->geometry);
    ASSERT_TRUE(first) << "no slide fills the screen";
    EXPECT_EQ(*first, kFirstSlideShown) << "slide shown first: " << kSlides[*first].file;
    ASSERT_EQ(saver.state(), QProcess::Running);

    GetParam().give(*probe);
    expectEndsByItself(saver);
}

INSTANTIATE_TEST_SUITE_P(
    InstalledSaver, FullScreenSaver,
    ::testing::Values(ExitInput{"KeyPress", [](X11Probe& x) { ASSERT_TRUE(x.pressKey(kSpaceKey)); }},
                      // More than 2 pixels from where the saver last saw the pointer.
                      ExitInput{"MouseMoveOf3Pixels", [](X11Probe& x) { x.movePointer(kRestingPointer + QPoint(3, 0)); }}),
    [](const ::testing::TestParamInfo<ExitInput>& info) { return std::string(info.param.name); });

// With the password setting on, a key opens the prompt instead of ending the show; a
// cancelled prompt leaves the show running.
TEST_F(InstalledSaver, FullScreenWithPasswordAsksInsteadOfEnding)
{
    scratch.write("config/saver.conf", "[General]\nScreenSaveUsePassword=1\n");

    probe->movePointer(kRestingPointer);
    QProcess& saver = startSaver({"/s"});
    const auto screen = waitForFullScreenWindow(saver);
    ASSERT_TRUE(screen) << "no window covers the screen";
    ASSERT_TRUE(waitForSlide(saver, probe->root(), screen->geometry));

    ASSERT_TRUE(probe->pressKey(kSpaceKey));
    const auto prompt = waitForWindow(saver, [&](const X11Probe::TopLevel& w) { return w.id != screen->id; });
    ASSERT_TRUE(prompt) << "no password prompt";
    EXPECT_LT(prompt->geometry.width(), screen->geometry.width());
    ASSERT_EQ(saver.state(), QProcess::Running);

    ASSERT_TRUE(probe->pressKey(kEscapeKey));
    const bool promptGone = waitFor([&] {
        for (const X11Probe::TopLevel& w : probe->topLevelsOf(saver.processId()))
            if (w.id == prompt->id && w.viewable)
                return false;
        return true;
    }, kEndTimeoutMs);
    EXPECT_TRUE(promptGone) << "the prompt stays after Escape";
    EXPECT_EQ(saver.state(), QProcess::Running) << "a cancelled prompt ended the saver";
}

TEST_F(InstalledSaver, PreviewPlaysInsideTheHostWindowIgnoresInputAndEndsWithTheHost)
{
    const QRect hostArea(200, 150, 320, 200);
    const std::uint32_t host = probe->createWindow(hostArea, kHostColour);
    QProcess& saver = startSaver({"/p", QString::number(host)});

    const std::optional<int> first = waitForSlide(saver, host, QRect(QPoint(0, 0), hostArea.size()));
    ASSERT_TRUE(first) << "no slide fills the host window";
    EXPECT_EQ(*first, kFirstSlideShown) << "slide shown first: " << kSlides[*first].file;
    for (const X11Probe::TopLevel& w : probe->topLevelsOf(saver.processId()))
        EXPECT_FALSE(w.viewable) << "the preview shows a window of its own: " << w.name.toStdString();

    // Only the host ends a preview.
    probe->movePointer(hostArea.center());
    probe->movePointer(hostArea.center() + QPoint(40, 30));
    ASSERT_TRUE(probe->pressKey(kSpaceKey));
    EXPECT_FALSE(saver.waitForFinished(1000)) << "input ended the preview";

    probe->destroyWindow(host);
    expectEndsByItself(saver);
}

// The settings box is driven as a person would: clicks at its controls, or keys.
// Places inside the box's window (the panel fills it; no frame without a window manager).
const QPoint kMouseExitBox(30, 187);
const QPoint kMusicBox(30, 235);
const QPoint kOkButton(122, 427);
const QPoint kCancelButton(214, 427);

struct SettingsRun {
    const char* name;
    std::function<void(X11Probe&, const X11Probe::TopLevel& box)> act;
    SaverDescriptor expected; // the descriptor after the box has closed
};

void PrintTo(const SettingsRun& run, std::ostream* out) { *out << run.name; }

SaverDescriptor withOptions(const char* mouse, const char* key, const char* music)
{
    SaverDescriptor d = kDescriptor;
    d.exitOnMouse = mouse;
    d.exitOnKey = key;
    d.enableMusic = music;
    return d;
}

class SettingsBox : public InstalledSaver, public ::testing::WithParamInterface<SettingsRun> {};

TEST_P(SettingsBox, ShowsTheSaverAndWritesOnlyWhatOkConfirms)
{
    QProcess& saver = startSaver({"/c"});
    // The box keeps its own caption; the desktop names the program after the saver.
    const auto box = waitForWindow(saver, [](const X11Probe::TopLevel& w) { return w.iconName == kTitle; });
    ASSERT_TRUE(box) << "no window named after the saver";
    EXPECT_EQ(box->name, " Settings");
    EXPECT_EQ(box->geometry.size(), QSize(336, 483));
    const QPoint screenCentre(probe->screenSize().width() / 2, probe->screenSize().height() / 2);
    EXPECT_LE((box->geometry.center() - screenCentre).manhattanLength(), 2) << "the box is not centred";

    GetParam().act(*probe, *box);
    expectEndsByItself(saver);
    EXPECT_EQ(linesOf(readDescriptor(descriptorPath())), linesOf(GetParam().expected));
    if (GetParam().expected == kDescriptor) {
        EXPECT_EQ(TempDir::read(descriptorPath()), descriptorAtInstall);
    }
}

INSTANTIATE_TEST_SUITE_P(
    InstalledSaver, SettingsBox,
    ::testing::Values(
        SettingsRun{"OkAloneKeepsTheDescriptor",
                    [](X11Probe& x, const X11Probe::TopLevel& box) { x.click(box.geometry.topLeft() + kOkButton); },
                    kDescriptor},
        SettingsRun{"OkWritesTheUntickedMusic",
                    [](X11Probe& x, const X11Probe::TopLevel& box) {
                        x.click(box.geometry.topLeft() + kMusicBox);
                        x.click(box.geometry.topLeft() + kOkButton);
                    },
                    withOptions("1", "1", "0")},
        SettingsRun{"CancelWritesNothing",
                    [](X11Probe& x, const X11Probe::TopLevel& box) {
                        x.click(box.geometry.topLeft() + kMouseExitBox);
                        x.click(box.geometry.topLeft() + kCancelButton);
                    },
                    kDescriptor},
        // Keys alone, once the box has the keyboard: the first check box has the focus, Space
        // unticks it, Tab walks past the other two to OK, Space presses it.
        SettingsRun{"KeysUntickTheFirstOptionAndConfirm",
                    [](X11Probe& x, const X11Probe::TopLevel& box) {
                        x.focus(box.id);
                        for (std::uint32_t key : {kSpaceKey, kTabKey, kTabKey, kTabKey, kSpaceKey})
                            ASSERT_TRUE(x.pressKey(key));
                    },
                    withOptions("0", "1", "1")}),
    [](const ::testing::TestParamInfo<SettingsRun>& info) { return std::string(info.param.name); });

// The password change goes to the desktop's own tool, found on PATH; the saver then ends.
TEST_F(InstalledSaver, PasswordChangeStartsTheDesktopToolAndEnds)
{
    const QString tools = scratch.file("tools");
    QDir().mkpath(tools);
    const QString record = scratch.file("tool-arguments.txt");
    const QString tool = scratch.write("tools/gnome-control-center",
                                       "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + ".part'\n"
                                       "mv '" + record.toUtf8() + ".part' '" + record.toUtf8() + "'\n");
    ASSERT_TRUE(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    environment.insert("PATH", tools + ':' + environment.value("PATH"));

    QProcess& saver = startSaver({"/a", "0"});
    expectEndsByItself(saver);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(record); }, kEndTimeoutMs)) << "the tool was not started";
    EXPECT_EQ(TempDir::read(record), "user-accounts\n");
}

} // namespace
