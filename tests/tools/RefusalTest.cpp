// A saver made on a newer system than the receiving computer's: the self-installing file's first
// stage and the Debian package's preinst refuse it with one sentence in a person's words, exit
// code 1, before anything is written. Made here from needs as a build on Debian 13 finds them,
// and run against a faked Debian 12 package database.

#include "DebianPackage.h"
#include "FakeComputer.h"
#include "SetupHeader.h"
#include "setupcommon/SaverNeeds.h"

#include "SetupFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A slide show's libraries as a build on Debian 13 finds them, with the installer's.
const QList<setup::PackageNeed> MadeOn13 = setup::mergedNeeds(setup::parseDepends(
    "libc6 (>= 2.38), libqt6core6t64 (>= 6.8.0), libqt6gui6 (>= 6.8.0), libqt6widgets6 (>= 6.8.0), libstdc++6 (>= 14), "
    "libheif1 (>= 1.19.0), libxcb1, gstreamer1.0-plugins-good"));

// Debian 12's versions.
const QMap<QString, QString> Debian12 = {
    {"libc6", "2.36-9+deb12u4"},        {"libqt6core6", "6.4.2+dfsg-10"}, {"libqt6gui6", "6.4.2+dfsg-10"},
    {"libqt6widgets6", "6.4.2+dfsg-10"}, {"libstdc++6", "12.2.0-14"},     {"libheif1", "1.15.1-1"},
    {"libxcb1", "1.15-1"},               {"gstreamer1.0-plugins-good", "1.22.0-5"},
};

// Debian 13's, with its renamed Qt Core.
const QMap<QString, QString> Debian13 = {
    {"libc6", "2.41-12"},              {"libqt6core6t64", "6.8.2+dfsg-9"}, {"libqt6gui6", "6.8.2+dfsg-9"},
    {"libqt6widgets6", "6.8.2+dfsg-9"}, {"libstdc++6", "14.2.0-19"},       {"libheif1", "1.19.8-1"},
    {"libxcb1", "1.17.0-2"},            {"gstreamer1.0-plugins-good", "1.26.2-1"},
};

QMap<QString, QString> without(QMap<QString, QString> packages, const QStringList& names)
{
    for (const QString& name : names)
        packages.remove(name);
    return packages;
}

// How the refusal names this computer's system: from its os-release, as the shell reads it.
QString thisSystem()
{
    QMap<QString, QString> fields;
    for (const QString& line : QString::fromUtf8(TempDir::read("/etc/os-release")).split('\n')) {
        QString value = line.section('=', 1);
        if (value.startsWith('"'))
            value = value.mid(1).chopped(1);
        fields[line.section('=', 0, 0)] = value;
    }
    if (fields["ID"] == "debian" && !fields["VERSION_ID"].isEmpty())
        return "Debian " + fields["VERSION_ID"];
    return fields["NAME"] + ' ' + fields["VERSION_ID"];
}

struct RefusalCase {
    const char* name;
    QMap<QString, QString> installed;
    const char* said; // the whole sentence, "%1" for this computer's system; empty: no refusal
};

void PrintTo(const RefusalCase& value, std::ostream* out) { *out << value.name; }

const RefusalCase RefusalCases[] = {
    {"Debian12", Debian12,
     "This screensaver was made on a newer system (Qt 6.8) than this computer has (Qt 6.4). Ask its author for a copy "
     "made on %1, or upgrade to Debian 13."},
    {"Debian12WithoutQt", without(Debian12, {"libqt6core6", "libqt6gui6", "libqt6widgets6"}),
     "This screensaver was made on a newer system (GNU C++ library 14) than this computer has (GNU C++ library 12). "
     "Ask its author for a copy made on %1, or upgrade to Debian 13."},
    {"OlderHeifAlone", [] { QMap<QString, QString> p = Debian13; p["libheif1"] = "1.15.1-1"; return p; }(),
     "This screensaver was made on a newer system (libheif1 1.19.0) than this computer has (libheif1 1.15.1). "
     "Ask its author for a copy made on %1, or upgrade to Debian 13."},
    {"Debian13", Debian13, ""},
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

// The first stage alone, followed by the trailer's kind byte of an installer: what it does before
// it unpacks the installer program decides.
TEST_P(Refusal, TheFirstStageRefusesBeforeWritingAnything)
{
    const RefusalCase& c = GetParam();
    TempDir dir;
    const QByteArray header = setupHeader({"My Saver", "My Saver_setup.run", MadeOn13, "Debian 13", 0});
    const QString installer = dir.write("My Saver_setup.run", header + QByteArray("\x01\0\0\0", 4));
    FakeComputer computer(c.installed);
    InstallFolders folders;
    QProcessEnvironment env = computer.environment(folders, false, true);
    QDir().mkpath(dir.file("tmp"));
    env.insert("TMPDIR", dir.file("tmp"));
    const ProgramRun result = runProgram(computer.bin() + "/sh", {installer, "/VERYSILENT"}, env);
    const QString said = result.output + result.errors;
    if (QString(c.said).isEmpty()) {
        EXPECT_FALSE(said.contains("newer system")) << said.toStdString();
        EXPECT_EQ(result.exitCode, 0) << said.toStdString();
        return;
    }
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(said, QString(c.said).arg(thisSystem()) + '\n');
    EXPECT_EQ(computer.log(), "");
    EXPECT_TRUE(QDir(dir.file("tmp")).isEmpty());
    EXPECT_EQ(folders.contents(), (QStringList{"data", "programs", "system"}));
}

TEST_P(Refusal, ThePackagesPreinstRefusesBeforeDpkgUnpacks)
{
    const RefusalCase& c = GetParam();
    TempDir dir;
    const QString preinst = dir.write("preinst", preinstScript(MadeOn13));
    FakeComputer computer(c.installed);
    InstallFolders folders;
    for (const char* action : {"install", "upgrade"}) {
        const ProgramRun result = runProgram(computer.bin() + "/sh", {preinst, action}, computer.environment(folders, true, true));
        const QString said = result.output + result.errors;
        if (QString(c.said).isEmpty()) {
            EXPECT_EQ(result.exitCode, 0) << said.toStdString();
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(result.exitCode, 1) << action;
            EXPECT_EQ(said, QString(c.said).arg(thisSystem()) + '\n') << action;
        }
    }
    // Removing never asks.
    EXPECT_EQ(runProgram(computer.bin() + "/sh", {preinst, "abort-upgrade"}, computer.environment(folders, true, true)).exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Computers, Refusal, ::testing::ValuesIn(RefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Missing, not older: the packages are offered through apt as before.
TEST(RefusalOrInstall, AMissingLibraryIsOfferedNotRefused)
{
    TempDir dir;
    const QByteArray header = setupHeader({"My Saver", "My Saver_setup.run", MadeOn13, "Debian 13", 0});
    const QString installer = dir.write("My Saver_setup.run", header + QByteArray("\x01\0\0\0", 4));
    FakeComputer computer(without(Debian13, {"libqt6core6t64", "libheif1"}));
    InstallFolders folders;
    const ProgramRun result = runProgram(computer.bin() + "/sh", {installer, "/VERYSILENT"}, computer.environment(folders, false, true));
    const QString said = result.output + result.errors;
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(said.contains("newer system")) << said.toStdString();
    EXPECT_TRUE(said.contains("sudo apt-get install libqt6core6t64 libheif1")) << said.toStdString();
}

} // namespace
