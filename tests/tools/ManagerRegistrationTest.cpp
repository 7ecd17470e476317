// Installed savers made known to the screen-saver managers, and taken out again without a trace:
// the edits of xscreensaver's programs list on their own, then whole installs and uninstalls.

#include "SetupFixture.h"
#include "XScreenSaverPrograms.h"
#include "setupcommon/IdleWatchEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Our entry as entryLine builds it; the list tests add and remove exactly these bytes.
const QByteArray Ours = xscreensaver::entryLine("Colour Show", "/home/ann/.local/share/lumarq/savers/colour-show-1a2b3c4d");

// A file as xscreensaver's settings program writes it, with odd titles among the entries.
const QByteArray WrittenBySettings =
    "# XScreenSaver Preferences File\n"
    "# Written by xscreensaver-settings 6.06 for ann on Sun Dec 13 06:00:00 2026.\n"
    "\n"
    "timeout:\t0:10:00\n"
    "lock:\t\tTrue\n"
    "mode:\t\tone\n"
    "selected:\t2\n"
    "\n"
    "programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
    "  \"Ann's Show (2nd)\"  '/home/ann/my savers/ann'\\\\''s.scr' --root  \\n\\\n"
    "-\t\t   \"Qix (solid)\" \tqix --root --solid --segments 100\t    \\n\\\n"
    "\n"
    "\n"
    "pointerHysteresis: 10\n";

struct ProgramsCase {
    const char* name;
    QByteArray before;
    // The expected file is `before` with our entry inserted, so removing the entry must give
    // `before` back byte for byte.
    QByteArray after; // the file with our entry
};

// Lets gtest name a failing case by its name instead of dumping its bytes.
void PrintTo(const ProgramsCase& c, std::ostream* out) { *out << c.name; }

class ProgramsList : public ::testing::TestWithParam<ProgramsCase> {};

TEST_P(ProgramsList, TakesOurEntryAndGivesBackTheSameBytes)
{
    const ProgramsCase& c = GetParam();
    const xscreensaver::Edit added = xscreensaver::addEntry(c.before, Ours);
    ASSERT_TRUE(added.text) << added.error.toStdString();
    EXPECT_EQ(*added.text, c.after);
    // addEntry's appendedList flag goes back to removeEntry. In the NoListYet and EmptyFile cases
    // the list header was added along with the entry, and removal must take both out.
    const std::optional<QByteArray> removed = xscreensaver::removeEntry(*added.text, Ours, added.appendedList);
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, c.before);
}

// Replaces every occurrence of the marker, so each marker is chosen to occur only once. For
// example, with "\n\npointerHysteresis" the entry lands right after the list's last continued
// line, before the blank line that ends the list.
QByteArray withOursBefore(const QByteArray& file, const QByteArray& marker)
{
    QByteArray out = file;
    return out.replace(marker, Ours + marker);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProgramsList,
    ::testing::Values(
        ProgramsCase{"WrittenBySettings", WrittenBySettings,
                     withOursBefore(WrittenBySettings, "\n\npointerHysteresis")},
        ProgramsCase{"OneEntryALineByHand",
                     "programs: \"Maze\" maze -root \\n\\\n  qix -root \\n\\\n\n",
                     "programs: \"Maze\" maze -root \\n\\\n  qix -root \\n\\\n" + Ours + "\n"},
        // The last entry stands without a separator: ours goes before it.
        ProgramsCase{"LastEntryWithoutSeparator",
                     "lock: False\nprograms: \\\n  maze -root \\n\\\n  qix -root\nmode: random\n",
                     "lock: False\nprograms: \\\n  maze -root \\n\\\n" + Ours + "  qix -root\nmode: random\n"},
        ProgramsCase{"EmptyList", "programs: \\\n\nlock: True\n", "programs: \\\n" + Ours + "\nlock: True\n"},
        ProgramsCase{"NoListYet", "lock:\tTrue\r\ntimeout: 0:05:00\n",
                     "lock:\tTrue\r\ntimeout: 0:05:00\n\nprograms:\t\\\n" + Ours + "\n"},
        ProgramsCase{"EmptyFile", "", "\nprograms:\t\\\n" + Ours + "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The inputs are an entry on the header line with no continuation, a command continued onto a
// second line without a \n separator, and a file whose last line has no newline. Each must give no
// text and a non-empty error.
TEST(ProgramsList, RefusesWhatItCannotEditSafely)
{
    for (const QByteArray& file : {QByteArray("programs: maze -root\n"), QByteArray("programs: maze \\\n  -root\n"),
                                   QByteArray("lock: True")}) {
        const xscreensaver::Edit edit = xscreensaver::addEntry(file, Ours);
        EXPECT_FALSE(edit.text) << file.toStdString();
        EXPECT_FALSE(edit.error.isEmpty());
    }
}

// After the settings program has rewritten the list, our entry is found by its command, even
// broken over two lines.
TEST(ProgramsList, FindsOurEntryRewrittenByTheSettingsProgram)
{
    // The title sits on a continued line of its own, and the command with --root follows on the
    // next line.
    const QByteArray rewritten =
        "programs:\t\t\t\t\t\t\t\t      \\\n"
        "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
        "\t\t\t\"Colour Show\"\t\t\t\t\t\t\t       \\\n"
        "\t\t\t\t  /home/ann/.local/share/lumarq/savers/colour-show-1a2b3c4d --root \\n\\\n"
        "\t\t\t\tqix --root\t\t\t\t    \\n\\\n"
        "\n";
    const std::optional<QByteArray> removed = xscreensaver::removeEntry(rewritten, Ours, false);
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, "programs:\t\t\t\t\t\t\t\t      \\\n"
                        "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
                        "\t\t\t\tqix --root\t\t\t\t    \\n\\\n"
                        "\n");
    // removeEntry signals that no entry matched with an empty optional, so removing a second time
    // gives nothing.
    EXPECT_FALSE(xscreensaver::removeEntry(*removed, Ours, false)) << "nothing left to remove";
}

struct EntryCase {
    const char* title;
    const char* command;
    const char* line;
};

class EntryText : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryText, QuotesTheNameAndTheCommandForTheList)
{
    // The title goes in as UTF-8, so the non-ASCII case checks that accented letters come out as
    // the same bytes.
    EXPECT_EQ(xscreensaver::entryLine(QString::fromUtf8(GetParam().title), GetParam().command), GetParam().line);
}

// Double quotes in a title become single quotes, a tab is dropped and a backslash is doubled. A
// command with a space or an apostrophe is wrapped in shell single quotes, with '\'' for the
// apostrophe and that backslash doubled for the file.
INSTANTIATE_TEST_SUITE_P(
    Titles, EntryText,
    ::testing::Values(EntryCase{"Colour Show", "/h/savers/colour-show-1", "  \"Colour Show\"  /h/savers/colour-show-1 --root \\n\\\n"},
                      // The list cannot escape a double quote inside a name.
                      EntryCase{"Ann's \"Best\" Show", "/h/s/a", "  \"Ann's 'Best' Show\"  /h/s/a --root \\n\\\n"},
                      EntryCase{"Tab\tand\\slash", "/h/s/a", "  \"Taband\\\\slash\"  /h/s/a --root \\n\\\n"},
                      EntryCase{"Fête", "/h/s/f", "  \"Fête\"  /h/s/f --root \\n\\\n"},
                      // A home folder with a space: shell quoting, its backslashes escaped for the file.
                      EntryCase{"Show", "/home/a b/it's", "  \"Show\"  '/home/a b/it'\\\\''s' --root \\n\\\n"}));

// Whole installs: the installer registers with the managers it finds, the uninstaller removes
// exactly that.
class InstallRegistration : public ::testing::Test {
protected:
    // PATH holds only the empty bin folder, so the installer finds no screen-saver manager until
    // addManager puts one there.
    void SetUp() override
    {
        const PublishedPackage package = writePackage(dir, Title, false, {"a.jpg"});
        const ProgramRun compiled = compileScript(writeScript(package, scriptLines(package, dir.file("out"), '/')));
        ASSERT_EQ(compiled.exitCode, 0) << compiled.errors.toStdString();
        QDir().mkpath(dir.file("bin"));
        environment = folders.environment();
        environment.insert("PATH", dir.file("bin")); // the managers this user has: none until a case adds one
    }

    // Writes a script that only exits 0 and makes it executable by its owner, so the installer
    // finds a program of that name on PATH.
    void addManager(const char* program)
    {
        const QString path = dir.write(QString("bin/") + program, "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    ProgramRun install() { return runProgram(installerPath(dir.file("out"), Title), {"/VERYSILENT"}, environment); }
    // The uninstaller is looked for as unins000 in the saver's own folder under the scratch
    // program-files folder.
    ProgramRun uninstall() { return runProgram(folders.programFiles() + "/" + Title + "/unins000", {"/VERYSILENT"}, environment); }

    QString settingsFile() const { return folders.home() + "/.xscreensaver"; }
    QString saver() const { return folders.system() + "/" + Title + ".scr"; }
    QString desktopEntry() const;

    // The apostrophe and the spaces exercise both the entry quoting and the link name, which
    // starts "ann-s-best-show-".
    static inline const QString Title = QStringLiteral("Ann's Best Show");
    TempDir dir;
    InstallFolders folders;
    QProcessEnvironment environment;
};

// Gives a path only when exactly one file is present; no file or several files both give an empty
// string.
QString InstallRegistration::desktopEntry() const
{
    const QStringList entries = QDir(folders.dataHome() + "/applications/screensavers").entryList(QDir::Files);
    return entries.size() == 1 ? folders.dataHome() + "/applications/screensavers/" + entries.first() : QString();
}

// The one link in the savers folder, which must lead to the installed saver.
QString linkIn(const QString& folder)
{
    // Gives a path only when the folder holds exactly one entry; otherwise it gives an empty
    // string, which the tests reject.
    const QStringList links = QDir(folder).entryList(QDir::System | QDir::Files);
    return links.size() == 1 ? folder + "/" + links.first() : QString();
}

// Owner-only permissions are set before the install so the test can check that both edits keep
// them.
TEST_F(InstallRegistration, XScreenSaverListKeepsEveryOtherByteAndLosesOurEntryAgain)
{
    addManager("xscreensaver");
    QFile settings(settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(WrittenBySettings);
    settings.close();
    ASSERT_TRUE(QFile::setPermissions(settingsFile(), QFile::ReadOwner | QFile::WriteOwner));
    const QFile::Permissions permissions = QFileInfo(settingsFile()).permissions();

    const ProgramRun installed = install();
    ASSERT_EQ(installed.exitCode, 0) << installed.errors.toStdString();
    EXPECT_TRUE(installed.errors.isEmpty()) << installed.errors.toStdString();

    const QString command = linkIn(folders.dataHome() + "/lumarq/savers");
    ASSERT_FALSE(command.isEmpty());
    EXPECT_EQ(QFileInfo(command).symLinkTarget(), saver());
    EXPECT_TRUE(QFileInfo(command).fileName().startsWith("ann-s-best-show-")) << command.toStdString();
    // The link name ends in a suffix that cannot be known beforehand, so the expected entry is
    // built from the link actually found.
    const QByteArray entry = "  \"Ann's Best Show\"  " + command.toUtf8() + " --root \\n\\\n";
    // The same placement as in the WrittenBySettings list case, with Ours swapped for the real
    // entry.
    EXPECT_EQ(TempDir::read(settingsFile()), withOursBefore(WrittenBySettings, "\n\npointerHysteresis").replace(Ours, entry));
    EXPECT_EQ(QFileInfo(settingsFile()).permissions(), permissions);
    EXPECT_TRUE(desktopEntry().isEmpty()) << "no freedesktop manager here";

    const ProgramRun uninstalled = uninstall();
    ASSERT_EQ(uninstalled.exitCode, 0) << uninstalled.errors.toStdString();
    EXPECT_EQ(TempDir::read(settingsFile()), WrittenBySettings);
    EXPECT_EQ(QFileInfo(settingsFile()).permissions(), permissions);
    // Back to the three empty top-level folders: the link, the saver and the uninstaller are all
    // gone.
    EXPECT_EQ(folders.contents(), (QStringList{"data", "programs", "system"}));
}

TEST_F(InstallRegistration, WithoutSettingsAFileOfOurOwnIsMadeAndGoesAgain)
{
    addManager("xscreensaver");
    const ProgramRun installed = install();
    ASSERT_EQ(installed.exitCode, 0) << installed.errors.toStdString();
    const QString command = linkIn(folders.dataHome() + "/lumarq/savers");
    const QByteArray written = TempDir::read(settingsFile());
    // With no settings file present, the installer writes newSettingsFile around our entry.
    // Because it made the file, the uninstaller deletes the whole file.
    EXPECT_EQ(written, xscreensaver::newSettingsFile("  \"Ann's Best Show\"  " + command.toUtf8() + " --root \\n\\\n"));
    EXPECT_TRUE(written.contains("\nprograms:\t\\\n")) << written.toStdString();

    ASSERT_EQ(uninstall().exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(settingsFile()));
    EXPECT_EQ(folders.contents(), (QStringList{"data", "programs", "system"}));
}

// An xfce4-screensaver program on PATH is enough to get a desktop entry. Its Exec uses -root, and
// its Settings action uses /c.
TEST_F(InstallRegistration, FreedesktopManagersGetAScreensaverEntry)
{
    addManager("xfce4-screensaver");
    const ProgramRun installed = install();
    ASSERT_EQ(installed.exitCode, 0) << installed.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(settingsFile())) << "xscreensaver is not this user's manager";
    const QString command = linkIn(folders.dataHome() + "/lumarq/savers");
    ASSERT_FALSE(desktopEntry().isEmpty());
    const QByteArray text = TempDir::read(desktopEntry());
    for (const QByteArray& line : {QByteArray("[Desktop Entry]\n"), QByteArray("Type=Application\n"),
                                   QByteArray("Name=Ann's Best Show\n"), "TryExec=" + command.toUtf8() + "\n",
                                   "Exec=" + command.toUtf8() + " -root\n", QByteArray("Categories=Screensaver;\n"),
                                   QByteArray("[Desktop Action Settings]\n"), "Exec=" + command.toUtf8() + " /c\n"})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << " missing from\n" << text.toStdString();

    ASSERT_EQ(uninstall().exitCode, 0);
    EXPECT_EQ(folders.contents(), (QStringList{"data", "programs", "system"}));
}

// With no manager on PATH, only an autostart entry is written, running the link with --idle-watch.
// The uninstall removes that entry and the autostart folder the install created.
TEST_F(InstallRegistration, NoManagerNoRegistrationButTheIdleWatcherStartsAtLogin)
{
    const ProgramRun installed = install();
    ASSERT_EQ(installed.exitCode, 0) << installed.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(settingsFile()));
    EXPECT_TRUE(desktopEntry().isEmpty());
    const QString command = linkIn(folders.dataHome() + "/lumarq/savers");
    const QString autostart = folders.home() + "/.config/autostart/" + setup::idleWatchEntryName(Title);
    const QByteArray text = TempDir::read(autostart);
    EXPECT_TRUE(text.contains("\nExec=" + command.toUtf8() + " --idle-watch\n")) << text.toStdString();
    ASSERT_EQ(uninstall().exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(autostart));
    EXPECT_FALSE(QFileInfo::exists(folders.home() + "/.config/autostart")) << "made by the install, empty again";
    EXPECT_EQ(folders.contents(), (QStringList{"data", "programs", "system"}));
}

// A settings file the list cannot be added to safely stays untouched; the saver still installs.
TEST_F(InstallRegistration, AnUneditableListIsLeftAloneWithAWarning)
{
    addManager("xscreensaver");
    const QByteArray handWritten = "programs: maze -root\n";
    QFile settings(settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(handWritten);
    settings.close();

    const ProgramRun installed = install();
    ASSERT_EQ(installed.exitCode, 0) << installed.errors.toStdString();
    // The install still exits 0, but it writes a warning to the error output and leaves the file
    // byte for byte as it was, through the uninstall as well.
    EXPECT_TRUE(installed.errors.contains("warning: xscreensaver: cannot add to")) << installed.errors.toStdString();
    EXPECT_EQ(TempDir::read(settingsFile()), handWritten);
    ASSERT_EQ(uninstall().exitCode, 0);
    EXPECT_EQ(TempDir::read(settingsFile()), handWritten);
}

} // namespace
