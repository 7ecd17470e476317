// The command lines that X11 screen-saver managers give, beside the program's own switches.
#include <gtest/gtest.h>

#include <QProcess>

#include "startup/RunMode.h"

namespace {

struct ManagerCase {
    QStringList arguments;
    const char* managerWindowVariable; // XSCREENSAVER_WINDOW
    RunMode mode;
    quintptr host;
    quintptr managerWindow;
    bool refused;
};

void PrintTo(const ManagerCase& c, std::ostream* out)
{
    *out << '"' << c.arguments.join(' ').toStdString() << "\" XSCREENSAVER_WINDOW=" << c.managerWindowVariable;
}

class ManagerCommandLine : public ::testing::TestWithParam<ManagerCase> {};

TEST_P(ManagerCommandLine, ChoosesTheRunModeAndWindow)
{
    const ManagerCase& c = GetParam();
    const LaunchRequest r =
        dispatchCommandLine(c.arguments, [](const QString&) { return false; }, QString::fromLatin1(c.managerWindowVariable));
    EXPECT_EQ(!r.commandLineError.isEmpty(), c.refused) << r.commandLineError.toStdString();
    if (c.refused)
        return;
    EXPECT_EQ(r.mode, c.mode);
    EXPECT_EQ(r.hostWindow, c.host);
    EXPECT_EQ(r.managerWindow, c.managerWindow);
    EXPECT_EQ(r.endsOnInput(), c.mode == RunMode::FullScreen && c.managerWindow == 0);
}

constexpr bool Refused = true;
constexpr bool Runs = false;

INSTANTIATE_TEST_SUITE_P(
    EveryForm, ManagerCommandLine,
    ::testing::Values(
        // Root mode: the manager's window when it names one, else a full-screen window of our own.
        ManagerCase{{"-root"}, "", RunMode::FullScreen, 0, 0, Runs},
        ManagerCase{{"--root"}, "", RunMode::FullScreen, 0, 0, Runs},
        ManagerCase{{"--root"}, "0x1e00007", RunMode::FullScreen, 0, 0x1e00007, Runs},
        ManagerCase{{"-root"}, "31457287", RunMode::FullScreen, 0, 31457287, Runs},
        ManagerCase{{"--root"}, "0X1E00007", RunMode::FullScreen, 0, 0x1e00007, Runs},
        ManagerCase{{"--root"}, "window", RunMode::FullScreen, 0, 0, Refused},
        ManagerCase{{"--root"}, "0", RunMode::FullScreen, 0, 0, Refused},
        // A window id makes a preview, alone or with root, in either order, in every spelling.
        ManagerCase{{"-window-id", "0x1e00007"}, "", RunMode::Preview, 0x1e00007, 0, Runs},
        ManagerCase{{"--window-id", "0x1e00007"}, "", RunMode::Preview, 0x1e00007, 0, Runs},
        ManagerCase{{"--window-id", "31457287"}, "", RunMode::Preview, 31457287, 0, Runs},
        ManagerCase{{"--window-id=0x2a"}, "", RunMode::Preview, 0x2a, 0, Runs},
        ManagerCase{{"--root", "--window-id", "0x2a"}, "0x99", RunMode::Preview, 0x2a, 0, Runs},
        ManagerCase{{"--window-id", "0x2a", "--root"}, "0x99", RunMode::Preview, 0x2a, 0, Runs},
        ManagerCase{{"-root", "-window-id", "42"}, "", RunMode::Preview, 42, 0, Runs},
        ManagerCase{{"-window-id", "42", "-root"}, "", RunMode::Preview, 42, 0, Runs},
        ManagerCase{{"-window-id", "42", "--root"}, "", RunMode::Preview, 42, 0, Runs},
        // Lines that cannot be run: said so, never the editor.
        ManagerCase{{"--window-id"}, "", RunMode::Editor, 0, 0, Refused},
        ManagerCase{{"--root", "--window-id"}, "", RunMode::Editor, 0, 0, Refused},
        ManagerCase{{"--window-id", "x"}, "", RunMode::Editor, 0, 0, Refused},
        ManagerCase{{"--window-id", "0x100000000"}, "", RunMode::Editor, 0, 0, Refused},
        ManagerCase{{"--window-id", "0"}, "", RunMode::Editor, 0, 0, Refused},
        ManagerCase{{"--fps"}, "", RunMode::Editor, 0, 0, Refused},
        ManagerCase{{"--root", "--fps"}, "0x2a", RunMode::Editor, 0, 0, Refused},
        ManagerCase{{"--fps", "--root"}, "0x2a", RunMode::Editor, 0, 0, Refused},
        ManagerCase{{"--root", "extra"}, "", RunMode::Editor, 0, 0, Refused},
        ManagerCase{{"--s"}, "", RunMode::Editor, 0, 0, Refused},
        // The program's own switches keep their meaning, whatever follows them.
        ManagerCase{{"/s"}, "0x2a", RunMode::FullScreen, 0, 0, Runs},
        ManagerCase{{"/s", "--root"}, "0x2a", RunMode::FullScreen, 0, 0, Runs},
        ManagerCase{{"/p", "77", "--window-id", "0x2a"}, "", RunMode::Preview, 77, 0, Runs},
        ManagerCase{{"/c", "--root"}, "", RunMode::SettingsBox, 0, 0, Runs},
        ManagerCase{{"-root-not"}, "", RunMode::Editor, 0, 0, Runs}));

// Started by a manager with an option it does not know, the program says so on its error
// output and fails at once, without opening any window.
TEST(ManagerCommandLineProgram, RefusesAnUnknownOptionWithAMessage)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY"); // no window could appear anywhere
    environment.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LUMARQ_EXE), {"--root", "--frobnicate"});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardError(), "lumarq: unknown option --frobnicate\n");
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
}

// "--idle-watch" alone starts the idle watcher; beside anything else it is an unknown option.
TEST(ManagerCommandLine, IdleWatchStandsAlone)
{
    EXPECT_TRUE(isIdleWatchCommandLine({"--idle-watch"}));
    EXPECT_FALSE(isIdleWatchCommandLine({"--idle-watch", "--root"}));
    EXPECT_FALSE(isIdleWatchCommandLine({"/s", "--idle-watch"}));
    EXPECT_FALSE(isIdleWatchCommandLine({"--idle-watch=5"}));
    EXPECT_FALSE(dispatchCommandLine({"--idle-watch", "--root"}, isExistingProjectFile).commandLineError.isEmpty());
}

} // namespace
