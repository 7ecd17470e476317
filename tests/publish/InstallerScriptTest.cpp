/*
 * Checks the text files a publishing run writes: the installer script built row by row from
 * InstallerScriptInput, the note shown after installing, the eight-line saver descriptor with its
 * reading and writing, and the rule that refuses titles unfit for a file name or a script value.
 * Row counts and exact rows are both pinned, so a change to any generator shows up as a count or a
 * text mismatch.
 */
#include <gtest/gtest.h>

#include "project/TextFiles.h"
#include "publish/InstallerScript.h"
#include "project/SaverDescriptor.h"
#include "support/TempDir.h"

namespace {

// Builds one fixed input. contacts fills both web site and e-mail, and scene3D turns on the rows
// for the 3D engine files. The executable folder ends in a slash because the script appends file
// names to it directly.
InstallerScriptInput input(bool scene3D, bool contacts)
{
    InstallerScriptInput in;
    in.title = "My Saver";
    in.publisher = "Ann";
    if (contacts) {
        in.webSite = "https://ann.example";
        in.email = "ann@ann.example";
    }
    in.outputFolder = "/home/ann/Output";
    in.programFolder = "/opt/lumarq";
    in.executableFolder = "/opt/lumarq/";
    in.scene3D = scene3D;
    return in;
}

TEST(InstallerScript, HasItsRowsForEachCase)
{
    // Contacts add three rows (publisher, support and updates URLs) and the 3D scene adds five
    // source rows, so 21 + 3 = 24, 21 + 5 = 26 and 21 + 3 + 5 = 29.
    EXPECT_EQ(installerScriptLines(input(false, false)).size(), 21);
    EXPECT_EQ(installerScriptLines(input(false, true)).size(), 24);
    EXPECT_EQ(installerScriptLines(input(true, false)).size(), 26);
    EXPECT_EQ(installerScriptLines(input(true, true)).size(), 29);
}

TEST(InstallerScript, FullCaseLineByLine)
{
    const QStringList expected = {
        "[Setup]",
        "OutputBaseFilename=My Saver_setup",
        "OutputDir=/home/ann/Output",
        "AppName=My Saver",
        "AppVerName=My Saver",
        "AppPublisher=Ann",
        "AppPublisherURL=https://ann.example",
        "AppSupportURL=ann@ann.example",
        "AppUpdatesURL=https://ann.example",
        "DefaultDirName={pf}/My Saver",
        "DisableDirPage=yes",
        "DefaultGroupName=My Saver",
        "DisableProgramGroupPage=yes",
        "InfoAfterFile=/opt/lumarq/showafterinst.txt",
        "Compression=lzma",
        "SolidCompression=yes",
        "[Files]",
        "Source: \"/opt/lumarq/temp/My Saver.scr\"; DestDir: \"{sys}\"; Flags: ignoreversion",
        "Source: \"/opt/lumarq/temp_photos/*\"; DestDir: \"{sys}/My Saver/temp_photos/\"; Flags: ignoreversion",
        "Source: \"/opt/lumarq/profiles/*\"; DestDir: \"{sys}/My Saver/profiles/\"; Flags: ignoreversion",
        "Source: \"/opt/lumarq/textures/*\"; DestDir: \"{sys}/My Saver/textures/\"; Flags: ignoreversion",
        "Source: \"/opt/lumarq/3dtemp.dat\"; DestDir: \"{sys}/My Saver\"; Flags: ignoreversion",
        "Source: \"/opt/lumarq/3dcore.exe\"; DestDir: \"{sys}/My Saver\"; Flags: ignoreversion",
        "Source: \"/opt/lumarq/temp/My Saver/*\"; DestDir: \"{sys}/My Saver\"; Flags: ignoreversion",
        "[INI]",
        "[Icons]",
        "Name: \"{group}/{cm:UninstallProgram,My Saver}\"; Filename: \"{uninstallexe}\"",
        "[Run]",
        "[UninstallDelete]"};
    // In this full case AppSupportURL carries the e-mail address and AppUpdatesURL repeats the web
    // site. The script pastes the folders into paths as given, so "/opt/lumarq/" plus "3dcore.exe"
    // has no doubled slash.
    EXPECT_EQ(installerScriptLines(input(true, true)), expected);

    // Without contacts or scene, rows 0 to 13 run from [Setup] to [Files], so index 14 is the
    // saver's own source row. With a backslash separator, the joined source path is built with
    // backslashes.
    InstallerScriptInput windows = input(false, false);
    windows.programFolder = "c:\\lumarq";
    windows.separator = u'\\';
    EXPECT_EQ(installerScriptLines(windows)[14], "Source: \"c:\\lumarq\\temp\\My Saver.scr\"; DestDir: \"{sys}\"; Flags: ignoreversion");
}

TEST(AfterInstallText, LeavesOutTheEmptyContacts)
{
    // Without web site and e-mail the note has 8 lines, and each contact adds one line, giving 10.
    // The last line stays empty in both cases.
    EXPECT_EQ(afterInstallLines("Ann", "", "").size(), 8);
    const QStringList full = afterInstallLines("Ann", "w.example", "a@w.example");
    ASSERT_EQ(full.size(), 10);
    EXPECT_EQ(full[0], "Installation results:");
    EXPECT_EQ(full[6], "Publisher: Ann");
    EXPECT_EQ(full[7], "Web-site: w.example");
    EXPECT_EQ(full[8], "E-mail: a@w.example");
    EXPECT_EQ(full[9], "");
    // crlfLines puts a CRLF after each line, so the 8 lines give 8 breaks even when the publisher
    // is empty too.
    EXPECT_EQ(crlfLines(afterInstallLines("", "", "")).count("\r\n"), 8);
}

TEST(SaverDescriptor, HasEightLinesAndReadsShortFilesWithEmptyLines)
{
    // The three fields left out of the initializer come out as "1" in the bytes. Each field is
    // followed by CRLF, and reading the bytes back gives an equal descriptor.
    SaverDescriptor d{"1", "Ann", "", "", "My Saver"};
    EXPECT_EQ(descriptorBytes(d), "1\r\nAnn\r\n\r\n\r\nMy Saver\r\n1\r\n1\r\n1\r\n");
    EXPECT_EQ(descriptorFromBytes(descriptorBytes(d)), d);

    // Short content still reads: lines it lacks become empty strings, and empty bytes give an
    // empty kind code instead of an error.
    const SaverDescriptor shortOne = descriptorFromBytes("3\r\nAnn\r\n");
    EXPECT_EQ(shortOne.kindCode, "3");
    EXPECT_EQ(shortOne.title, "");
    EXPECT_EQ(shortOne.enableMusic, "");
    EXPECT_EQ(descriptorFromBytes("").kindCode, "");
}

TEST(SaverDescriptor, WritingReplacesTheFileWhole)
{
    TempDir dir;
    const QString path = dir.write("info2.dat", "old");
    // The old content is replaced, not appended to, and the eight values come back in the order
    // they were written.
    writeDescriptor(path, SaverDescriptor{"4", "P", "W", "E", "T", "0", "1", "0"});
    EXPECT_EQ(TempDir::read(path), "4\r\nP\r\nW\r\nE\r\nT\r\n0\r\n1\r\n0\r\n");
    EXPECT_EQ(readDescriptor(path).exitOnMouse, "0");
    // A missing file throws, unlike short content, which reads as empty fields.
    EXPECT_THROW(readDescriptor(dir.file("missing.dat")), std::exception);
}

TEST(Title, IsRefusedWhenItCannotNameAFileAndAScriptValue)
{
    // Refused are empty or blank titles, path separators, "..", leading or trailing spaces,
    // control characters, and characters with a meaning in file names or script values, such as
    // quotes, semicolons, braces, wildcards, colons, pipes and angle brackets.
    for (const char* bad : {"", "  ", "a/b", "a\\b", "..", "x..y", " lead", "trail ", "tab\there", "q\"uote",
                            "semi;colon", "brace{pf}", "star*", "colon:", "pipe|", "less<"})
        EXPECT_FALSE(titleRefusal(QString::fromUtf8(bad)).isEmpty()) << bad;
    // Non-ASCII letters, apostrophes, digits and a single dot pass, so a dot is refused only when
    // it is doubled.
    for (const char* good : {"My Saver", "Zoë's pictures", "Holiday 2004", "a.b"})
        EXPECT_TRUE(titleRefusal(QString::fromUtf8(good)).isEmpty()) << good;
}

} // namespace
