/*
 * Tests the two startup steps. dispatchCommandLine turns the arguments and a project-file
 * predicate into a LaunchRequest, whose fields include the mode, host window, lowered mode
 * argument and its character, and a project to open. deriveStartupPaths splits an executable path
 * into program and saver folders for a given separator and letter-case rule. The tables show that
 * the mode comes from the first argument's second character in either case, that the manager
 * spellings and a parsed window id are understood too, and that an existing project file takes
 * precedence over all of these.
 */
#include <gtest/gtest.h>

#include "startup/RunMode.h"
#include "startup/StartupPaths.h"

namespace {

struct DispatchCase {
    QStringList arguments;
    RunMode mode;
    // The expected hostWindow; 0 where no id is parsed.
    quintptr host;
};

class Dispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(Dispatch, PicksTheRunModeFromTheFirstArgumentsSecondCharacter)
{
    const DispatchCase& c = GetParam();
    // The predicate denies every file, so each first argument is read as a switch.
    const LaunchRequest r = dispatchCommandLine(c.arguments, [](const QString&) { return false; });
    EXPECT_EQ(r.mode, c.mode) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(r.hostWindow, c.host);
}

// "-s" and "xs" run full screen because only the second character counts, while "s" has none and
// opens the editor. "/P abc" still previews, with host 0, and "/a" without a number falls back to
// the editor. "/srv/show.txt" runs full screen by its 's'.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Dispatch,
    ::testing::Values(DispatchCase{{}, RunMode::Editor, 0},
                      DispatchCase{{"/S"}, RunMode::FullScreen, 0},
                      DispatchCase{{"/s"}, RunMode::FullScreen, 0},
                      DispatchCase{{"-s"}, RunMode::FullScreen, 0},
                      DispatchCase{{"xs"}, RunMode::FullScreen, 0},
                      DispatchCase{{"/s", "extra"}, RunMode::FullScreen, 0},
                      DispatchCase{{"s"}, RunMode::Editor, 0},
                      DispatchCase{{"/c"}, RunMode::SettingsBox, 0},
                      DispatchCase{{"/c:1234"}, RunMode::SettingsBox, 0},
                      DispatchCase{{"/C:99"}, RunMode::SettingsBox, 0},
                      DispatchCase{{"/p", "1234"}, RunMode::Preview, 1234},
                      DispatchCase{{"/P", "abc"}, RunMode::Preview, 0},
                      DispatchCase{{"/p"}, RunMode::Preview, 0},
                      DispatchCase{{"/a", "77"}, RunMode::ChangePassword, 77},
                      DispatchCase{{"/a"}, RunMode::Editor, 0},
                      DispatchCase{{"-root"}, RunMode::FullScreen, 0},
                      DispatchCase{{"-window-id", "0x1e00007"}, RunMode::Preview, 0x1e00007},
                      DispatchCase{{"-window-id", "31457287"}, RunMode::Preview, 31457287},
                      DispatchCase{{"/x"}, RunMode::Editor, 0},
                      DispatchCase{{"/srv/show.txt"}, RunMode::FullScreen, 0}));

// An existing project opens in the editor with an empty modeArgument. A path that is not a project
// file falls back to its second character, 's' in "/srv/other.lmq", and so runs full screen.
TEST(Dispatch, AnExistingProjectFileOpensTheEditorWhateverItsSecondCharacter)
{
    const auto isProject = [](const QString& p) { return p == QLatin1String("/srv/show.lmq"); };
    const LaunchRequest r = dispatchCommandLine({"/srv/show.lmq"}, isProject);
    EXPECT_EQ(r.mode, RunMode::Editor);
    EXPECT_EQ(r.projectToOpen, "/srv/show.lmq");
    EXPECT_TRUE(r.modeArgument.isEmpty()); // counts as the editor started plainly

    const LaunchRequest missing = dispatchCommandLine({"/srv/other.lmq"}, isProject);
    EXPECT_EQ(missing.mode, RunMode::FullScreen);
}

TEST(Dispatch, ModeArgumentIsLoweredAndModeCharacterIsItsSecond)
{
    // "/C:1234" keeps its ":1234" but is lowered, and modeCharacter is its second character, 'c'.
    const LaunchRequest r = dispatchCommandLine({"/C:1234"}, {});
    EXPECT_EQ(r.modeArgument, "/c:1234");
    EXPECT_EQ(r.modeCharacter, QChar(u'c'));
}

struct PathCase {
    const char* exe;
    QChar separator;
    // Whether the folders are returned in lower case.
    bool lowerCase;
    const char* programFolder;
    const char* saverFolder;
};

class Folders : public ::testing::TestWithParam<PathCase> {};

TEST_P(Folders, AreDerivedFromTheExecutablePath)
{
    const PathCase& c = GetParam();
    const StartupPaths p = deriveStartupPaths(QString::fromUtf8(c.exe), c.separator, c.lowerCase);
    EXPECT_EQ(p.programFolder, QString::fromUtf8(c.programFolder));
    EXPECT_EQ(p.saverFolder, QString::fromUtf8(c.saverFolder));
}

// The saver folder is the path cut at its last dot, so "c:\apps\my.saver\run" gives "c:\apps\my".
// Paths with no dot, like "/opt/Lumarq/lumarq", and ".hidden", whose only dot comes first, give an
// empty saver folder. The program folder is empty when the only separator leads or when there is
// none.
INSTANTIATE_TEST_SUITE_P(
    BothPathStyles, Folders,
    ::testing::Values(
        PathCase{"C:\\Windows\\System32\\My Saver.scr", u'\\', true, "c:\\windows\\system32", "c:\\windows\\system32\\my saver"},
        PathCase{"C:\\Windows\\System32\\Foo.SCR", u'\\', true, "c:\\windows\\system32", "c:\\windows\\system32\\foo"},
        PathCase{"c:\\apps\\my.saver\\run", u'\\', true, "c:\\apps\\my.saver", "c:\\apps\\my"},
        PathCase{"\\run.exe", u'\\', true, "", "\\run"},
        PathCase{"run", u'\\', true, "", ""},
        PathCase{"/home/Ann/Savers/My Saver.scr", u'/', false, "/home/Ann/Savers", "/home/Ann/Savers/My Saver"},
        PathCase{"/opt/Lumarq/lumarq", u'/', false, "/opt/Lumarq", ""},
        PathCase{"/lumarq", u'/', false, "", ""},
        PathCase{".hidden", u'/', false, "", ""}));

TEST(Folders, ExePathKeepsItsCaseWhereFileNamesAreCaseSensitive)
{
    // With lowerCase false, exePath keeps "Foo.SCR" exactly, and the saver folder drops only the
    // extension.
    const StartupPaths p = deriveStartupPaths("/home/Ann/Foo.SCR", u'/', false);
    EXPECT_EQ(p.exePath, "/home/Ann/Foo.SCR");
    EXPECT_EQ(p.saverFolder, "/home/Ann/Foo");
}

} // namespace
