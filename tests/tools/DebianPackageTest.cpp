// The Debian package the compiler writes beside the installer: its name, its Depends (the
// saver's needs with their least versions), its preinst, and where it puts the saver, the managers' command and the desktop entry,
// as dpkg-deb reads the file.

#include "DebianPackage.h"
#include "LinkedNeedsOfThisBuild.h"
#include "setupcommon/Releases.h"
#include "setupcommon/SaverNames.h"
#include "setupcommon/SaverNeeds.h"

#include "SetupFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// One packaged saver: its test name, whether it is the 3D kind, its media file names, and the kind
// code handed to saverNeeds.
struct PackageCase {
    const char* name;
    bool threeD;
    QStringList media;
    const char* kindCode;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const PackageCase& value, std::ostream* out) { *out << value.name; }

const PackageCase PackageCases[] = {
    {"SlidesWithMp3", false, {"beach.jpg", "song.mp3"}, "1"},
    {"Scene3D", true, {"song.wav"}, "2"},
};

class DebianPackageTest : public ::testing::TestWithParam<PackageCase> {};

// One control field as dpkg-deb prints it, with the trailing newline trimmed.
QString field(const QString& deb, const QString& name)
{
    return runProgram("dpkg-deb", {"-f", deb, name}).output.trimmed();
}

TEST_P(DebianPackageTest, HoldsTheSaverForAllUsersAndDependsOnItsNeeds)
{
    const PackageCase& c = GetParam();
    TempDir dir;
    const PublishedPackage package = writePackage(dir, "My Saver", c.threeD, c.media);
    const QString output = dir.file("out");
    const ProgramRun compiled = compileScript(writeScript(package, scriptLines(package, output, '/')));
    ASSERT_EQ(compiled.exitCode, 0) << compiled.errors.toStdString();
    // The compiler must leave exactly one .deb in the output folder.
    const QStringList debs = QDir(output).entryList({"*.deb"});
    ASSERT_EQ(debs.size(), 1);
    const QString deb = output + '/' + debs[0];
    EXPECT_TRUE(compiled.output.contains("Debian package: " + deb)) << compiled.output.toStdString();

    const QString version = field(deb, "Version");
    // The file name joins the title, the package's own Version and the architecture; a Version of
    // 1.5 would give "My Saver_1.5_amd64.deb".
    EXPECT_EQ(debs[0], "My Saver_" + version + "_amd64.deb");
    EXPECT_EQ(field(deb, "Package"), "lumarq-saver-" + setup::plainSaverName("My Saver"));
    EXPECT_EQ(field(deb, "Architecture"), "amd64");
    EXPECT_EQ(field(deb, "Maintainer"), "Test Works <mail@example.org>");
    EXPECT_EQ(field(deb, "Homepage"), "http://example.org");
    // The needs are worked out the way the compiler does: from the media names plus the base name
    // of every installed file, together with this build's linked needs. The Depends field must
    // equal the line made from them.
    QStringList media = c.media;
    for (const QString& name : package.systemFiles.keys())
        media << QFileInfo(name).fileName();
    const QList<setup::PackageNeed> needs = setup::saverNeeds({c.kindCode, media}, linkedNeedsOfThisBuild());
    const QString depends = field(deb, "Depends");
    EXPECT_EQ(depends, setup::dependsLine(needs));
    // The Qt core need is an alternative of the two package names, in either order, each with a
    // 6.x least version. It must stand as a whole entry, bounded by ", " or the ends of the line.
    EXPECT_TRUE(QRegularExpression("(^|, )libqt6core6 \\(>= 6\\.[0-9.]+\\) \\| libqt6core6t64 \\(>= 6\\.[0-9.]+\\)(, |$)|"
                                   "(^|, )libqt6core6t64 \\(>= 6\\.[0-9.]+\\) \\| libqt6core6 \\(>= 6\\.[0-9.]+\\)(, |$)")
                    .match(depends)
                    .hasMatch())
        << depends.toStdString();
    EXPECT_TRUE(QRegularExpression("(^|, )libc6 \\(>= 2\\.[0-9]+\\)").match(depends).hasMatch()) << depends.toStdString();
    // The OpenGL library is needed only by the 3D saver, and the web engine by neither.
    EXPECT_EQ(depends.contains("libqt6opengl6"), c.threeD) << depends.toStdString();
    EXPECT_FALSE(depends.contains("libqt6webengine")) << depends.toStdString();
    EXPECT_TRUE(field(deb, "Description").contains(setup::runsOnSentence(needs) + ". On an older system"))
        << field(deb, "Description").toStdString();
    TempDir control;
    // -e unpacks the control files. The preinst must be byte for byte the script made from the
    // same needs, and executable.
    ASSERT_EQ(runProgram("dpkg-deb", {"-e", deb, control.path()}).exitCode, 0);
    EXPECT_EQ(TempDir::read(control.file("preinst")), preinstScript(needs));
    EXPECT_TRUE(QFileInfo(control.file("preinst")).isExecutable());

    // Every file of the per-user install, under /usr/lib/lumarq-savers, with its bytes.
    TempDir unpacked;
    ASSERT_EQ(runProgram("dpkg-deb", {"-x", deb, unpacked.path()}).exitCode, 0);
    const QString savers = unpacked.file("usr/lib/lumarq-savers");
    // -x unpacks the file tree. Below the savers folder lie exactly the package's system files, in
    // the order of the map's keys, each with its bytes.
    EXPECT_EQ(filesBelow(savers), QStringList(package.systemFiles.keys()));
    for (auto it = package.systemFiles.begin(); it != package.systemFiles.end(); ++it)
        EXPECT_EQ(TempDir::read(savers + '/' + it.key()), it.value()) << it.key().toStdString();

    // The managers' command is a plain name that leads to the saver.
    const QStringList commands = QDir(unpacked.file("usr/libexec/xscreensaver")).entryList(QDir::System | QDir::Files);
    // QDir::System is needed because the command is a link to an absolute path that does not exist
    // on the test machine, and such broken links are listed only with it.
    ASSERT_EQ(commands.size(), 1);
    // The command name may hold only lowercase letters and digits.
    EXPECT_TRUE(QRegularExpression("^[a-z0-9]+$").match(commands[0]).hasMatch()) << commands[0].toStdString();
    // The link points at the saver's installed path, not at anything inside the unpacked tree.
    EXPECT_EQ(QFileInfo(unpacked.file("usr/libexec/xscreensaver/" + commands[0])).symLinkTarget(),
              "/usr/lib/lumarq-savers/My Saver.scr");
    const QString command = "/usr/libexec/xscreensaver/" + commands[0];
    const QString entry = unpacked.file("usr/share/applications/screensavers/" + commands[0] + ".desktop");
    const QByteArray text = TempDir::read(entry);
    // Each key is checked with the newlines around it, so a whole line has to match.
    EXPECT_TRUE(text.contains("\nName=My Saver\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nExec=" + command.toUtf8() + " -root\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nTryExec=" + command.toUtf8() + "\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nCategories=Screensaver;\n")) << text.toStdString();
    // Every user's Wayland desktop starts the idle watcher through the same command at login.
    const QByteArray autostart =
        TempDir::read(unpacked.file("etc/xdg/autostart/lumarq-" + setup::plainSaverName("My Saver") + "-idle.desktop"));
    // The autostart entry runs the same command as the screensaver entry, with --idle-watch.
    EXPECT_TRUE(autostart.contains("\nExec=" + command.toUtf8() + " --idle-watch\n")) << autostart.toStdString();

    // As dpkg lists it: owned by root, the saver executable, nothing outside the four places.
    const QString listing = runProgram("dpkg-deb", {"-c", deb}).output;
    // A line of the tar listing: mode, owner/group (first capture), size, date, time and path
    // (second capture), with any " -> target" of a link left out of the path.
    static const QRegularExpression entryLine("^\\S+\\s+(\\S+)\\s+\\d+\\s+\\S+\\s+\\S+\\s+(.*?)(?: -> .*)?$");
    // Accepts "./" and every step down into the four trees, such as "./usr/" and
    // "./etc/xdg/autostart/x", while "./usr/bin/x" fails.
    static const QRegularExpression allowed(
        "^\\./((usr/(lib/(lumarq-savers(/.*)?)?|libexec/(xscreensaver(/.*)?)?|share/(applications/(screensavers/.*)?)?)?)|"
        "(etc/(xdg/(autostart/.*)?)?))?$");
    // An unparsable line stops the test at once, since the checks after it would mean nothing.
    for (const QString& line : listing.split('\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = entryLine.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        EXPECT_EQ(match.captured(1), "root/root") << line.toStdString();
        EXPECT_TRUE(allowed.match(match.captured(2)).hasMatch()) << line.toStdString();
    }
    // At least one entry must be a root-owned file with mode rwxr-xr-x, the saver executable.
    EXPECT_TRUE(listing.contains("-rwxr-xr-x root/root")) << listing.toStdString();
}

// Each instance is named after its case, so a failure names the saver kind.
INSTANTIATE_TEST_SUITE_P(Savers, DebianPackageTest, ::testing::ValuesIn(PackageCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
