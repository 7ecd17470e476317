// The self-installing file's shell part on a computer that lacks some of the saver's packages:
// it asks (or, silent, does not), installs through apt with root's rights or stops before writing
// anything, with one message naming the packages and the apt command, and a non-zero exit code.
// It also refuses, with one sentence and before anything is written, a computer whose libraries
// are older than the saver needs. The package manager is faked (FakeComputer); on this machine,
// with the real dpkg, nothing is missing and nothing is asked.

#include "FakeComputer.h"
#include "LinkedNeedsOfThisBuild.h"
#include "setupcommon/Releases.h"
#include "setupcommon/SaverNeeds.h"

#include "SetupFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

class NeedsCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        packageDir_ = new TempDir;
        const PublishedPackage package = writePackage(*packageDir_, "My Saver", false, {"beach.jpg", "song.mp3"});
        const ProgramRun compiled = compileScript(writeScript(package, scriptLines(package, packageDir_->file("out"), '/')));
        ASSERT_EQ(compiled.exitCode, 0) << compiled.errors.toStdString();
        installer_ = installerPath(packageDir_->file("out"), "My Saver");
    }
    static void TearDownTestSuite() { delete packageDir_; }

    // The needs the installer checks, as its shell part lists them: one a line, alternatives
    // separated by commas, then the least version, the version parts shown and the name shown.
    static QStringList recordedNeeds()
    {
        static const QRegularExpression needs("\nneeds='([^']*)'\n");
        return needs.match(QString::fromLatin1(TempDir::read(installer_).left(65536))).captured(1).split('\n', Qt::SkipEmptyParts);
    }
    // Every need installed, by its first name, at the least version asked, but for `missing`.
    static QMap<QString, QString> allBut(const QStringList& missing)
    {
        QMap<QString, QString> present;
        for (const QString& line : recordedNeeds()) {
            const QStringList fields = line.split(' ');
            const QString version = fields.value(1) == "-" ? "1.0" : fields.value(1);
            present.insert(fields.value(0).section(',', 0, 0), version);
        }
        for (const QString& p : missing)
            present.remove(p);
        return present;
    }

    // Runs the installer; `answer` is typed at a terminal when given.
    static ProgramRun run(const QStringList& arguments, const QProcessEnvironment& env, const QByteArray& answer = {})
    {
        if (answer.isEmpty())
            return runProgram(installer_, arguments, env);
        // script gives the installer a terminal and types the answer into it.
        QStringList command{'"' + installer_ + '"'};
        command += arguments;
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStandardPaths::findExecutable("script"), {"-qec", command.join(' '), "/dev/null"});
        process.waitForStarted();
        process.write(answer);
        ProgramRun result;
        if (!process.waitForFinished(120000))
            return result;
        result.exitCode = process.exitCode();
        result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.errors = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    static void expectStoppedNaming(const ProgramRun& result, const QStringList& missing, const InstallFolders& folders)
    {
        EXPECT_NE(result.exitCode, 0);
        const QString said = result.output + result.errors;
        EXPECT_TRUE(said.contains("sudo apt-get install " + missing.join(' '))) << said.toStdString();
        EXPECT_FALSE(said.contains("error while loading shared libraries")) << said.toStdString();
        EXPECT_EQ(folders.contents(), (QStringList{"data", "programs", "system"})); // nothing written
    }

    static TempDir* packageDir_;
    static QString installer_;
};

TempDir* NeedsCheck::packageDir_ = nullptr;
QString NeedsCheck::installer_;

const QStringList Missing = {"gstreamer1.0-plugins-good", "libheif1"};

TEST_F(NeedsCheck, TheInstallerRecordsTheSaversNeedsAndItsOwnWithTheirVersions)
{
    const setup::LinkedNeeds linked = linkedNeedsOfThisBuild();
    const QList<setup::PackageNeed> expected =
        setup::mergedNeeds(setup::saverNeeds({"1", {"beach.jpg", "song.mp3", "info.dat", "info2.dat"}}, linked) +
                           setup::installerNeeds(linked));
    QStringList names;
    for (const QString& line : recordedNeeds())
        names << line.section(' ', 0, 0);
    QStringList expectedNames;
    for (const setup::PackageNeed& need : expected)
        expectedNames << need.names.join(',');
    names.sort();
    expectedNames.sort();
    EXPECT_EQ(names, expectedNames);
    // Qt first, as the one a refusal names, with its version and how a person calls it.
    EXPECT_TRUE(QRegularExpression("^libqt6\\S+ 6\\.\\d+\\.\\d+\\S* 2 Qt$").match(recordedNeeds().value(0)).hasMatch())
        << recordedNeeds().join('\n').toStdString();
    static const QRegularExpression line("^[a-z0-9+.,\\-]+ (-|[0-9][^ ]*) [0-9] \\S.*$");
    for (const QString& need : recordedNeeds())
        EXPECT_TRUE(line.match(need).hasMatch()) << need.toStdString();
    EXPECT_TRUE(recordedNeeds().contains("gstreamer1.0-plugins-good - 0 gstreamer1.0-plugins-good"));
}

// A computer whose Qt and C++ library are older than the ones the saver was built with.
TEST_F(NeedsCheck, OlderLibrariesAreRefusedWithOneSentenceBeforeAnythingIsWrittenOrInstalled)
{
    QMap<QString, QString> older = allBut({});
    for (auto it = older.begin(); it != older.end(); ++it) {
        if (it.key().startsWith("libqt6"))
            it.value() = "6.2.4+dfsg-1";
    }
    older["libstdc++6"] = "10.2.1-6";
    // The first need listed is the Qt library the refusal names.
    const QString qtNeeded = recordedNeeds().value(0).section(' ', 1, 1);
    for (const bool root : {false, true}) {
        FakeComputer computer(older);
        InstallFolders folders;
        const ProgramRun result = run({"/VERYSILENT"}, computer.environment(folders, root, true));
        const QString said = result.output + result.errors;
        EXPECT_EQ(result.exitCode, 1) << said.toStdString();
        EXPECT_TRUE(said.startsWith("This screensaver was made on a newer system (" + setup::shownVersion("libqt6core6", qtNeeded) +
                                    ") than this computer has (Qt 6.2). Ask its author for a copy made on "))
            << said.toStdString();
        EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
        EXPECT_FALSE(said.contains("not found")) << said.toStdString();
        EXPECT_EQ(computer.log(), ""); // apt is never asked
        EXPECT_EQ(folders.contents(), (QStringList{"data", "programs", "system"}));
    }
}

TEST_F(NeedsCheck, OnThisMachineNothingIsMissingAndNothingIsAsked)
{
    InstallFolders folders;
    QElapsedTimer timer;
    timer.start();
    const ProgramRun result = runInstaller(installer_, folders);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_FALSE((result.output + result.errors).contains("needs these packages"));
    EXPECT_TRUE(QFileInfo(folders.system() + "/My Saver.scr").isFile());
    std::cout << "install with the check: " << timer.elapsed() << " ms\n";
}

TEST_F(NeedsCheck, SilentAsAUserStopsBeforeWritingAndNamesTheAptCommand)
{
    for (const char* silence : {"/VERYSILENT", "/SILENT"}) {
        FakeComputer computer(allBut(Missing));
        InstallFolders folders;
        const ProgramRun result = run({silence}, computer.environment(folders, false, true));
        expectStoppedNaming(result, Missing, folders);
        EXPECT_EQ(computer.log(), "") << silence; // never asked, never tried
    }
}

TEST_F(NeedsCheck, SilentAsRootInstallsThePackagesThenTheSaver)
{
    FakeComputer computer(allBut(Missing));
    InstallFolders folders;
    const ProgramRun result = run({"/VERYSILENT"}, computer.environment(folders, true, true));
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_EQ(computer.log(), "apt-get -q update\napt-get -q -y install " + Missing.join(' ') + '\n');
    EXPECT_TRUE(QFileInfo(folders.system() + "/My Saver.scr").isFile());
}

struct Refusal {
    const char* name;
    bool root;
    bool aptWorks;
    bool hasApt;
    QByteArray answer; // typed at the terminal; empty: silent
    const char* said;
    const char* log;
};

void PrintTo(const Refusal& value, std::ostream* out) { *out << value.name; }

const Refusal Refusals[] = {
    {"UserSaysNo", false, true, true, "n\n", "They were not installed.", ""},
    {"NoNetwork", true, false, true, {}, "apt could not install them.", "apt-get -q update\n"},
    {"NoApt", true, true, false, {}, "This computer has no apt", ""},
    {"UserSaysYesButAptFails", false, false, true, "y\n", "apt could not install them.", "sudo\napt-get -q update\n"},
};

class NeedsRefused : public NeedsCheck, public ::testing::WithParamInterface<Refusal> {};

TEST_P(NeedsRefused, StopsWithOneMessageAndWritesNothing)
{
    const Refusal& c = GetParam();
    FakeComputer computer(allBut(Missing));
    if (!c.hasApt)
        computer.withoutApt();
    InstallFolders folders;
    const QStringList arguments = c.answer.isEmpty() ? QStringList{"/VERYSILENT"} : QStringList{};
    const ProgramRun result = run(arguments, computer.environment(folders, c.root, c.aptWorks), c.answer);
    const QString said = result.output + result.errors;
    EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
    EXPECT_EQ(said.count("cannot be installed"), 1) << said.toStdString();
    EXPECT_EQ(computer.log(), c.log);
    if (c.root)
        EXPECT_TRUE(said.contains("\n  apt-get install " + Missing.join(' '))) << said.toStdString();
    else
        expectStoppedNaming(result, Missing, folders);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(folders.contents(), (QStringList{"data", "programs", "system"}));
}

INSTANTIATE_TEST_SUITE_P(Computers, NeedsRefused, ::testing::ValuesIn(Refusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NeedsCheck, AtATerminalTheUserIsAskedOnceAndSudoInstallsWhatIsMissing)
{
    FakeComputer computer(allBut(Missing));
    InstallFolders folders;
    // After the packages, the wizard would show; without a display it stops there.
    QProcessEnvironment env = computer.environment(folders, false, true);
    env.insert("QT_QPA_PLATFORM", "none-such");
    const ProgramRun result = run({}, env, "y\n");
    const QString said = result.output + result.errors;
    EXPECT_EQ(said.count("Install them now with apt? [Y/n]"), 1) << said.toStdString();
    for (const QString& p : Missing)
        EXPECT_TRUE(said.section("[Y/n]", 0, 0).contains(p)) << said.toStdString();
    EXPECT_EQ(computer.log(), "sudo\napt-get -q update\napt-get -q -y install " + Missing.join(' ') + '\n');
    EXPECT_TRUE(computer.installed().contains(Missing[0]));
}

TEST_F(NeedsCheck, TheUninstallerNeedsNoCheck)
{
    InstallFolders folders;
    ASSERT_EQ(runInstaller(installer_, folders).exitCode, 0);
    FakeComputer computer({}); // nothing at all is installed, as far as dpkg knows
    const ProgramRun result = runProgram(folders.programFiles() + "/My Saver/unins000", {"/VERYSILENT"},
                                         computer.environment(folders, false, false));
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_EQ(computer.log(), "");
    EXPECT_FALSE(QFileInfo::exists(folders.system() + "/My Saver.scr"));
}

} // namespace
