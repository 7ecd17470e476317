// The compiler's reports on scripts it cannot accept: file, line and reason, a non-zero exit
// and no installer.

#include "SetupFixture.h"

#include <gtest/gtest.h>

namespace {

struct BadScript {
    const char* name;
    int row;              // 1-based line of the valid script to replace ("%P" = program folder)
    const char* replacement;
    int expectedLine;
    const char* reason;
};

void PrintTo(const BadScript& value, std::ostream* out) { *out << value.name; }

// Line numbers of the valid 24-line script of a slide-show saver titled "Show".
const BadScript BadScripts[] = {
    {"UnknownSection", 20, "[Registry]", 20, "unknown section [Registry]"},
    {"UnknownSetupKey", 11, "Password=secret", 11, "unknown [Setup] key \"Password\""},
    {"SetupLineWithoutEquals", 11, "DisableDirPage", 11, "expected \"Key=Value\""},
    {"OtherCompression", 15, "Compression=zip", 15, "unsupported compression \"zip\""},
    {"YesNoValue", 16, "SolidCompression=maybe", 16, "must be yes or no"},
    {"MissingAppName", 4, "; no name", 1, "missing [Setup] key AppName"},
    {"MissingInfoAfterFile", 14, "InfoAfterFile=%P/nothing.txt", 14, "cannot read InfoAfterFile"},
    {"MissingSourceFile", 18, "Source: \"%P/temp/gone.scr\"; DestDir: \"{sys}\"; Flags: ignoreversion", 18,
     "source file \"%P/temp/gone.scr\" does not exist"},
    {"WildcardWithoutMatch", 19, "Source: \"%P/temp/Show/*.none\"; DestDir: \"{sys}\\Show\"", 19, "no files match"},
    {"WildcardInFolder", 19, "Source: \"%P/temp/*/info.dat\"; DestDir: \"{sys}\\Show\"", 19,
     "a wildcard is allowed in the file name only"},
    {"DestinationEscapes", 18, "Source: \"%P\\temp\\Show.scr\"; DestDir: \"{sys}\\..\\..\\etc\"", 18,
     "destination \"{sys}\\..\\..\\etc\" leaves its folder {sys}"},
    {"UnknownDestinationRoot", 18, "Source: \"%P/temp/Show.scr\"; DestDir: \"{win}\"", 18,
     "must start with {sys}, {pf} or {app}"},
    {"MissingDestDir", 18, "Source: \"%P/temp/Show.scr\"; Flags: ignoreversion", 18, "missing parameter DestDir"},
    {"UnknownFlag", 18, "Source: \"%P/temp/Show.scr\"; DestDir: \"{sys}\"; Flags: recursesubdirs", 18,
     "unsupported flag \"recursesubdirs\""},
    {"UnknownParameter", 18, "Source: \"%P/temp/Show.scr\"; DestDir: \"{sys}\"; Permissions: everyone", 18,
     "unknown parameter \"permissions\" in [Files]"},
    {"UnclosedQuote", 18, "Source: \"%P/temp/Show.scr; DestDir: \"{sys}\"", 18, "expected \";\" after parameter Source"},
    {"IconTarget", 22, "Name: \"{group}\\x\"; Filename: \"{app}\\x\"", 22, "only {uninstallexe}"},
    {"EntryInEmptySection", 24, "Filename: \"{sys}\\Show.scr\"", 24, "entries in [Run] are not supported"},
    {"TextBeforeSection", 1, "AppName=Show", 1, "text outside of any section"},
};

class ScriptErrorTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrorTest, ReportsFileLineAndReasonAndWritesNothing)
{
    const BadScript& bad = GetParam();
    TempDir dir;
    const PublishedPackage package = writePackage(dir, "Show", false, {"a.jpg"});
    const QString output = dir.file("out");
    QStringList lines = scriptLines(package, output, '/');
    // The table's row numbers hold only if the valid script has exactly 24 lines. Stopping here
    // keeps a mismatch from editing the wrong line.
    ASSERT_EQ(lines.size(), 24);
    // row is 1-based, hence the minus one. %P becomes the package's program folder, so that paths
    // in the script point into this test's directory.
    lines[bad.row - 1] = QString(bad.replacement).replace("%P", package.programFolder);
    const QString script = writeScript(package, lines);

    const ProgramRun run = compileScript(script);

    EXPECT_NE(run.exitCode, 0);
    // Errors must begin "script:line: error: ". For UnknownSection this is the script path, then
    // ":20: error: ".
    const QString where = QString("%1:%2: error: ").arg(script).arg(bad.expectedLine);
    EXPECT_TRUE(run.errors.contains(where)) << run.errors.toStdString();
    // The expected reason gets the same %P substitution, because some reasons quote the source
    // path.
    const QString reason = QString(bad.reason).replace("%P", package.programFolder);
    EXPECT_TRUE(run.errors.contains(reason)) << run.errors.toStdString();
    // A rejected script must leave the output folder without any file.
    EXPECT_TRUE(filesBelow(output).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptErrorTest, ::testing::ValuesIn(BadScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptError, MissingScriptIsReported)
{
    TempDir dir;
    // Names a script that was never written.
    const ProgramRun run = compileScript(dir.file("none.iss"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains("cannot read the script")) << run.errors.toStdString();
}

#ifdef Q_OS_LINUX
// Only on Linux, because the failing source below is read from /proc.
TEST(CompilerFailure, FailedCompileLeavesTheEarlierInstallerUntouched)
{
    TempDir dir;
    const PublishedPackage package = writePackage(dir, "Show", false, {"a.jpg"});
    const QString output = dir.file("out");
    QStringList lines = scriptLines(package, output, '/');
    // A first, successful compile provides an earlier installer to protect.
    ASSERT_EQ(compileScript(writeScript(package, lines)).exitCode, 0);
    const QString installer = installerPath(output, "Show");
    const QByteArray earlier = TempDir::read(installer);
    // Snapshots the file list so that the later failure can be checked against it.
    const QStringList made = filesBelow(output); // the installer and the Debian package

    // A file that reports size 0 but yields bytes fails only while the installer is being written.
    lines[18] = "Source: \"/proc/self/status\"; DestDir: \"{sys}\\Show\"; Flags: ignoreversion";
    const ProgramRun run = compileScript(writeScript(package, lines));

    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains("/proc/self/status changed while it was being compressed")) << run.errors.toStdString();
    // Both earlier files must still be there, with the same names and no new file.
    EXPECT_EQ(made.size(), 2);
    EXPECT_EQ(filesBelow(output), made);
    // The earlier installer's bytes must be unchanged, not just its name.
    EXPECT_EQ(TempDir::read(installer), earlier);
}
#endif

} // namespace
