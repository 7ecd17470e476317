// Publishing's script compiled into an installer, installed silently into scratch folders,
// checked byte for byte, and uninstalled without a trace.

#include "SetupFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// One install case: its test name, the path separator written into the script, and whether the
// saver is the 3D kind.
struct RoundTrip {
    const char* name;
    QChar separator;
    bool threeD;
};

void PrintTo(const RoundTrip& value, std::ostream* out) { *out << value.name; }

// Both separators must give the same install; the 3D saver is tried with backslashes.
const RoundTrip RoundTrips[] = {
    {"SlideShowForwardSlashes", '/', false},
    {"SlideShowBackslashes", '\\', false},
    {"ThreeDBackslashes", '\\', true},
};

// A failed compile is recorded, but the test goes on with the path the installer would have. The
// script always uses '/'.
QString compileOrFail(const PublishedPackage& package, const QString& output)
{
    const ProgramRun run = compileScript(writeScript(package, scriptLines(package, output, '/')));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    return installerPath(output, package.title);
}

// The system folder holds exactly the package's files with their bytes, and the saver's .scr is
// executable.
void expectInstalled(const PublishedPackage& package, const InstallFolders& folders)
{
    EXPECT_EQ(filesBelow(folders.system()), QStringList(package.systemFiles.keys()));
    for (auto it = package.systemFiles.begin(); it != package.systemFiles.end(); ++it)
        EXPECT_EQ(TempDir::read(folders.system() + "/" + it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(QFileInfo(folders.system() + "/" + package.title + ".scr").isExecutable());
}

class InstallRoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(InstallRoundTripTest, InstallsEveryFileAndUninstallsToNothing)
{
    const RoundTrip& trip = GetParam();
    TempDir dir;
    const PublishedPackage package = writePackage(dir, "My Saver", trip.threeD, {"beach.jpg", "song.mp3"});
    const QString output = dir.file("out");
    // Only the separator in the script differs between cases; every check after this is the same
    // for each.
    const QString script = writeScript(package, scriptLines(package, output, trip.separator));

    const ProgramRun compiled = compileScript(script);
    ASSERT_EQ(compiled.exitCode, 0) << compiled.errors.toStdString();
    const QString installer = installerPath(output, package.title);
    ASSERT_TRUE(QFileInfo(installer).isExecutable());
    // Exactly two files are made, listed as the .deb, whose version is "1." followed by 14 digits,
    // then the .run installer.
    const QStringList made = filesBelow(output);
    ASSERT_EQ(made.size(), 2);
    EXPECT_TRUE(QRegularExpression("^My Saver_1\\.\\d{14}_amd64\\.deb$").match(made[0]).hasMatch()) << made[0].toStdString();
    EXPECT_EQ(made[1], "My Saver_setup.run");

    InstallFolders folders;
    const ProgramRun installed = runInstaller(installer, folders);
    ASSERT_EQ(installed.exitCode, 0) << installed.errors.toStdString();
    expectInstalled(package, folders);

    const QString uninstaller = folders.programFiles() + "/My Saver/unins000";
    // The programs folder holds only the uninstaller and its data file.
    EXPECT_EQ(filesBelow(folders.programFiles()), (QStringList{"My Saver/unins000", "My Saver/unins000.dat"}));
    const QByteArray menuEntry = TempDir::read(folders.menu() + "/My Saver/Uninstall My Saver.desktop");
    EXPECT_TRUE(menuEntry.contains("Name=Uninstall My Saver\n"));
    // The menu entry quotes the uninstaller's path, which holds a space.
    EXPECT_TRUE(menuEntry.contains("Exec=\"" + uninstaller.toUtf8() + "\"\n"));

    const ProgramRun uninstalled = runProgram(uninstaller, {"/VERYSILENT"}, folders.environment());
    EXPECT_EQ(uninstalled.exitCode, 0) << uninstalled.errors.toStdString();
    // After uninstalling, the three top folders are left empty.
    EXPECT_EQ(folders.contents(), (QStringList{"data", "programs", "system"}));
}

INSTANTIATE_TEST_SUITE_P(Scripts, InstallRoundTripTest, ::testing::ValuesIn(RoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstallRoundTrip, InstallingAgainReplacesTheSaverCleanly)
{
    TempDir first;
    TempDir second;
    // Both packages share the title "Show"; "old.jpg" is only in the older one, "new.jpg" only in
    // the newer one.
    const PublishedPackage older = writePackage(first, "Show", false, {"old.jpg", "kept.jpg"});
    const PublishedPackage newer = writePackage(second, "Show", false, {"kept.jpg", "new.jpg"});
    const QString olderInstaller = compileOrFail(older, first.file("out"));
    const QString newerInstaller = compileOrFail(newer, second.file("out"));
    InstallFolders folders;
    // A file of the user's inside the installed saver folder, belonging to neither package.
    const QString untouched = folders.system() + "/Show/mine.txt";
    QFile::copy(olderInstaller, folders.dataHome() + "/keep.run"); // unrelated files stay

    ASSERT_EQ(runInstaller(olderInstaller, folders).exitCode, 0);
    {
        // Written between the two installs, so the second install finds it there.
        QFile own(untouched);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("user's own file");
    }
    ASSERT_EQ(runInstaller(newerInstaller, folders).exitCode, 0);

    // After the newer install, its files and the user's file remain, and files only the older one
    // had are gone.
    QMap<QString, QByteArray> expected = newer.systemFiles;
    expected.insert("Show/mine.txt", "user's own file");
    EXPECT_EQ(filesBelow(folders.system()), QStringList(expected.keys()));
    for (auto it = newer.systemFiles.begin(); it != newer.systemFiles.end(); ++it)
        EXPECT_EQ(TempDir::read(folders.system() + "/" + it.key()), it.value()) << it.key().toStdString();

    ASSERT_EQ(runProgram(folders.programFiles() + "/Show/unins000", {"/VERYSILENT"}, folders.environment()).exitCode, 0);
    // Uninstalling keeps the unrelated copy and the user's file, and with it the system/Show
    // folder that holds it.
    EXPECT_EQ(folders.contents(), (QStringList{"data", "data/keep.run", "programs", "system", "system/Show", "system/Show/mine.txt"}));
}

TEST(InstallRoundTrip, SilentInstallShowsProgressOnlyAndSucceeds)
{
    TempDir dir;
    const PublishedPackage package = writePackage(dir, "Show", false, {"a.jpg"});
    const QString installer = compileOrFail(package, dir.file("out"));
    InstallFolders folders;

    // /SILENT may show progress, unlike /VERYSILENT, and must still install everything.
    const ProgramRun run = runProgram(installer, {"/SILENT"}, folders.environment());

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    expectInstalled(package, folders);
}

TEST(InstallRoundTrip, FoldersDefaultToTheUsersDataFolder)
{
    TempDir dir;
    const PublishedPackage package = writePackage(dir, "Show", false, {});
    const QString installer = compileOrFail(package, dir.file("out"));
    TempDir home;
    // The manager is found on PATH, and its settings folder is this HOME.
    TempDir userHome; // where screen-saver managers keep their settings
    // The user's one screen-saver manager, a freedesktop-style one, whose entries go into the
    // data folder too.
    const QString manager = userHome.write("bin/mate-screensaver", "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(manager, QFile::ReadOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With neither folder variable set, the installer must fall back to the user's data folder.
    environment.remove("LUMARQ_SYSTEM_DIR");
    environment.remove("LUMARQ_PROGRAM_FILES_DIR");
    environment.insert("XDG_DATA_HOME", home.path());
    environment.insert("HOME", userHome.path());
    // PATH holds only the fake manager, so it is the one manager the installer finds.
    environment.insert("PATH", userHome.file("bin"));

    const ProgramRun run = runProgram(installer, {"/VERYSILENT"}, environment);

    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Every file, including the manager's screensaver entry and the uninstaller's menu entry,
    // lands under XDG_DATA_HOME, with the system files and the uninstaller each in a folder of
    // their own.
    EXPECT_EQ(filesBelow(home.path()), (QStringList{"applications/Show/Uninstall Show.desktop",
                                                    "applications/screensavers/lumarq-show-0df6f1ca.desktop",
                                                    "lumarq/programs/Show/unins000", "lumarq/programs/Show/unins000.dat",
                                                    "lumarq/savers/show-0df6f1ca", "lumarq/system/Show.scr",
                                                    "lumarq/system/Show/info.dat", "lumarq/system/Show/info2.dat"}));
}

} // namespace
