// The self-installing file's shell part on a computer that lacks some of the saver's packages:
// it asks (or, silent, does not), installs through apt with root's rights or stops before writing
// anything, with one message naming the packages and the apt command, and a non-zero exit code.
// The package manager is faked at its commands (dpkg-query, apt-get, sudo, id) in a PATH that
// otherwise holds only the base tools the shell part may use; on this machine, with the real
// dpkg, nothing is missing and nothing is asked.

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

// What the shell part may find on any Debian base system.
const QStringList BaseTools = {"sh", "tail", "head", "od", "tr", "mktemp", "chmod", "rm", "grep", "cat", "pwd"};

class FakeComputer {
public:
    explicit FakeComputer(const QStringList& installed)
    {
        QDir().mkpath(bin());
        for (const QString& tool : BaseTools)
            QFile::link(QStandardPaths::findExecutable(tool), bin() + '/' + tool);
        dir_.write("installed", installed.join('\n').toUtf8() + '\n');
        dir_.write("log", "");
        // Knows a package when it is listed as installed; lists no Provides.
        fake("dpkg-query", "[ $# -eq 2 ] && exit 0\n"
                           "grep -qx \"$3\" \"$FAKE/installed\" && printf 'ii ' && exit 0\nexit 1\n");
        fake("id", "echo \"$FAKE_UID\"\n");
        // Installs what it is asked for when the network lets it.
        fake("apt-get", "echo \"apt-get $*\" >>\"$FAKE/log\"\n"
                        "[ \"$FAKE_APT\" = works ] || exit 100\n"
                        "[ \"$1\" = -q ] && [ \"$2\" = -y ] && [ \"$3\" = install ] && shift 3 && for p; do echo \"$p\" >>\"$FAKE/installed\"; done\n"
                        "exit 0\n");
        fake("sudo", "echo sudo >>\"$FAKE/log\"\nFAKE_UID=0 exec \"$@\"\n");
    }

    QString bin() const { return dir_.file("bin"); }
    QString log() const { return QString::fromUtf8(TempDir::read(dir_.file("log"))); }
    QStringList installed() const { return QString::fromUtf8(TempDir::read(dir_.file("installed"))).split('\n', Qt::SkipEmptyParts); }
    void withoutApt() const { QFile::remove(bin() + "/apt-get"); }

    QProcessEnvironment environment(const InstallFolders& folders, bool root, bool aptWorks) const
    {
        QProcessEnvironment env = folders.environment();
        env.insert("PATH", bin());
        env.insert("FAKE", dir_.path());
        env.insert("FAKE_UID", root ? "0" : "1000");
        env.insert("FAKE_APT", aptWorks ? "works" : "offline");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        return env;
    }

private:
    void fake(const QString& name, const QByteArray& body)
    {
        const QString path = dir_.write("bin/" + name, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }

    TempDir dir_;
};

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

    // The packages the installer checks, as its shell part lists them.
    static QStringList recordedNeeds()
    {
        static const QRegularExpression needs("\nneeds='([^']*)'\n");
        return needs.match(QString::fromLatin1(TempDir::read(installer_).left(16384))).captured(1).split(' ', Qt::SkipEmptyParts);
    }
    static QStringList allBut(const QStringList& missing)
    {
        QStringList present = recordedNeeds();
        for (const QString& p : missing)
            present.removeAll(p);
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

const QStringList Missing = {"gstreamer1.0-plugins-good", "libqt6multimedia6"};

TEST_F(NeedsCheck, TheInstallerRecordsTheSaversNeedsAndItsOwn)
{
    QStringList expected = setup::saverPackages({"1", {"beach.jpg", "song.mp3", "info.dat", "info2.dat"}}) + setup::installerPackages();
    expected.sort();
    expected.removeDuplicates();
    EXPECT_EQ(recordedNeeds(), expected);
    EXPECT_TRUE(recordedNeeds().contains("gstreamer1.0-plugins-good"));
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
