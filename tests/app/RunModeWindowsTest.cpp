// Each run mode creates the windows it shows and no others: the editor's windows only for the editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QWidget>

#include "app/Program.h"
#include "startup/RunMode.h"
#include "startup/StartupPaths.h"
#include "support/TempDir.h"

namespace {

// One command line per case; managerWindow is passed to dispatchCommandLine as the
// XSCREENSAVER_WINDOW value, and mainWindowClass is the class that program.mainWindow() must
// inherit.
struct ModeCase {
    const char* name;
    QStringList arguments;
    QString managerWindow; // XSCREENSAVER_WINDOW
    const char* mainWindowClass; // nullptr: no window at all
};

// Failures name the case by its name field alone.
void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

// Each case gets a fresh TempDir, so the paths derived from it never point at another case's
// files.
class RunModeWindows : public ::testing::TestWithParam<ModeCase> {
protected:
    TempDir dir;
};

TEST_P(RunModeWindows, CreateOnlyTheWindowTheModeShows)
{
    const ModeCase& c = GetParam();
    RunContext context;
    // A case-sensitive path with the platform separator, so the folders are derived as they would
    // be on this system.
    context.paths = deriveStartupPaths(dir.file("Program/Show Saver.scr"), QDir::separator(), false);
    context.launch = dispatchCommandLine(c.arguments, isExistingProjectFile, c.managerWindow);
    // The Program is only constructed, never run; the test checks just the windows that
    // construction creates.
    const Program program(context);

    const bool editor = context.launch.mode == RunMode::Editor;
    // The editor form exists exactly when the mode is Editor, and allWidgets also covers hidden
    // and child widgets, so no TForm1 may exist anywhere in other modes.
    EXPECT_EQ(program.windows().Form1 != nullptr, editor);
    for (const QWidget* widget : QApplication::allWidgets())
        EXPECT_TRUE(editor || !widget->inherits("TForm1")) << "the editor window exists";
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    // Only ChangePassword has no class here; it must leave no top-level widget at all.
    if (!c.mainWindowClass) {
        EXPECT_EQ(program.mainWindow(), nullptr);
        EXPECT_TRUE(topLevels.isEmpty()) << topLevels.size() << " windows";
        return;
    }
    ASSERT_NE(program.mainWindow(), nullptr);
    EXPECT_TRUE(program.mainWindow()->inherits(c.mainWindowClass));
    // Only the editor may create top-level windows beside its main one.
    if (!editor)
        EXPECT_EQ(topLevels, QWidgetList{program.mainWindow()}) << "windows beside the one shown";
}

// Names each instance after its case, such as RunModeWindows/CommandLines/Preview.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, RunModeWindows,
    ::testing::Values(ModeCase{"Editor", {}, {}, "TForm1"},
                      ModeCase{"FullScreen", {"/s"}, {}, "SaverWindow"},
                      ModeCase{"Preview", {"/p", "0"}, {}, "SaverWindow"},
                      ModeCase{"SettingsBox", {"/c"}, {}, "SettingsBoxWindow"},
                      ModeCase{"ChangePassword", {"/a", "77"}, {}, nullptr},
                      ModeCase{"ManagerFullScreen", {"-root"}, {}, "SaverWindow"},
                      ModeCase{"ManagerWindow", {"--root"}, "0x1e00007", "SaverWindow"},
                      ModeCase{"ManagerPreview", {"-window-id", "0x1e00007"}, {}, "SaverWindow"}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

} // namespace
