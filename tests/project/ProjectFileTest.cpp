/*
 * Checks the line-based project file. projectFileBytes and WriteProjectFile turn a Project into CR
 * LF ended lines, and readProjectBytes and ReadProjectFile fill a caller's Project line by line,
 * with ProjectReadResult telling whether the load completed or at which line it stopped. The
 * worked example pins the exact bytes, and the round trips check that every field comes back
 * equal. The failure tests change one line of that example at a time to show which fields take the
 * file's value and which keep the one the Project held before. The write tests check that the file
 * is replaced whole, that no extra file is left and that a refused or failed write keeps the old
 * contents.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <QFileDevice>

#include "project/ProjectFile.h"
#include "support/TempDir.h"

namespace {

// Encodes each line as UTF-8 followed by CR LF, so the last line is terminated too; for example
// {"2", "a"} gives "2\r\na\r\n".
QByteArray crlf(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += l.toUtf8() + "\r\n";
    return bytes;
}

// The project whose bytes are kWorkedExampleLines; clearing the ticks first leaves only rows 22,
// 30 and 112, which matches the count 3 and the three row lines of the example.
Project workedExample()
{
    Project p;
    p.Slides = {"c:\\photos\\sea.jpg", "c:\\photos\\hill.jpg"};
    p.EffectSelection.reset();
    p.EffectSelection.set(22).set(30).set(112);
    p.Music = {"C:\\Music\\Tune.mid"};
    p.SlideBackground = "clNavy";
    return p;
}

const QStringList kWorkedExampleLines = {
    "2", "c:\\photos\\sea.jpg", "c:\\photos\\hill.jpg", "0", "TRUE", "600", "1500", "800", "8", "3", "22", "30",
    "112", "1", "C:\\Music\\Tune.mid", "1", "clNavy", "0", "1", "0", "30", "0", "", "1", "1", "0", "", "1"};

// A project whose every field differs from the defaults.
Project everyFieldChanged()
{
    Project p;
    // A blank, a comma and a repeated path show that the list keeps duplicates and does not split
    // on commas.
    p.Slides = {"/home/ann/Pictures/a b, c.jpg", "/home/ann/x.png", "/home/ann/x.png"};
    p.SlideOrder = 1;
    p.StretchToScreen = false;
    p.SlideBackground = "$0000FF";
    p.SlideInterval = "905";
    p.EffectDuration = "";
    p.SpareEffectSpeed = "any text";
    p.SlideEffectSize = "16";
    p.EffectSelection.reset();
    // Row 133 still reads back in the round trip, while RowIndexesOutsideTheListAreIgnored shows
    // that 134 and -1 are dropped.
    p.EffectSelection.set(0).set(37).set(133);
    p.Music = {"/Music/Tune.MID", "/Music/b.mp3"};
    p.MusicRestart = false;
    p.Textures = {"/t/1.jpg"};
    p.CameraChange = false;
    // 28 is the highest resolution index kept; ChoiceIndexesAndSlideOrderAreClamped shows that 29
    // is cut to 28.
    p.ResolutionIndex = 28;
    p.TransitionsSpeed = "77";
    p.SceneIndex = -1;
    p.SwfPath = "/m/intro.swf";
    p.FlashRestart = false;
    p.FlashPopupMenu = false;
    p.FlashQuality = 1;
    p.VideoPath = "/m/clip.avi";
    p.VideoRestart = false;
    return p;
}

// Loads into a copy of start, so a test can begin from any prior project and see which fields the
// load overwrote; the outcome is copied out only when result is given.
Project read(const QByteArray& bytes, ProjectReadResult* result = nullptr, Project start = Project())
{
    const ProjectReadResult r = readProjectBytes(bytes, start);
    if (result)
        *result = r;
    return start;
}

TEST(ProjectFile, WorkedExampleIsWrittenByteForByte)
{
    EXPECT_EQ(projectFileBytes(workedExample()), crlf(kWorkedExampleLines));
}

// Without slides, effect ticks or music, the 28 lines of the worked example lose 2 + 3 + 1 list
// entries, which leaves 22.
TEST(ProjectFile, EmptyProjectHas22Lines)
{
    Project p;
    p.EffectSelection.reset();
    const QByteArray bytes = projectFileBytes(p);
    EXPECT_EQ(bytes.count("\r\n"), 22);
    // The slide count 0 is followed directly by the slide order 0 and the stretch flag.
    EXPECT_TRUE(bytes.startsWith("0\r\n0\r\nTRUE\r\n"));
}

TEST(ProjectFile, EveryFieldAndListSurvivesARoundTripThroughDisk)
{
    TempDir dir;
    for (const Project& original : {workedExample(), everyFieldChanged(), Project()}) {
        const QString path = dir.file("show.lmq");
        WriteProjectFile(path, original);
        Project loaded;
        loaded.Slides = {"stale"};
        loaded.Slides.clear(); // Open empties the lists before reading
        const ProjectReadResult r = ReadProjectFile(path, loaded);
        EXPECT_TRUE(r.complete()) << r.reason.toStdString();
        EXPECT_EQ(loaded, original);
    }
}

TEST(ProjectFile, WritingReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const QString path = dir.write("show.lmq", QByteArray(5000, 'x'));
    WriteProjectFile(path, workedExample());
    EXPECT_EQ(TempDir::read(path), crlf(kWorkedExampleLines));
    // Only show.lmq remains in the folder after the write.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(ProjectFile, AFailedWriteKeepsTheOldFile)
{
    TempDir dir;
    const QString path = dir.write("show.lmq", "old contents");
    // A folder without write permission makes any file creation in it fail; if the probe can still
    // be created, the process ignores permissions and the failure cannot be provoked.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFile(dir.file("probe")).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_THROW(WriteProjectFile(path, workedExample()), ProjectFileError);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(TempDir::read(path), "old contents");
}

TEST(ProjectFile, AValueWithACarriageReturnOrCtrlZIsRefusedAndTheOldFileStaysWhole)
{
    // The Ctrl+Z literal is split from "b.jpg" because b is a hex digit and would otherwise be
    // taken into the \x escape.
    for (const char* slide : {"/a\rb.jpg", "/a\r\nb.jpg", "/a\x1a" "b.jpg"}) {
        TempDir dir;
        const QString path = dir.write("show.lmq", "old contents");
        Project p;
        p.Slides = {QString::fromLatin1(slide)}; // would shift every later line or end the data
        EXPECT_THROW(WriteProjectFile(path, p), ProjectFileError) << slide;
        EXPECT_EQ(TempDir::read(path), "old contents");
    }
}

TEST(ProjectFile, ValuesWithALoneLineFeedRoundTrip)
{
    TempDir dir;
    const QString path = dir.file("show.lmq");
    Project p = workedExample();
    // A lone LF does not end a line when reading, so it may stand anywhere in a value, even as the
    // whole value.
    p.Slides = {"/a\nb.jpg", "\n/lead.jpg", "/trail.jpg\n", "\n"};
    p.Music = {"/m\n\nusic.mid"};
    p.SwfPath = "/movie\n.swf";
    WriteProjectFile(path, p);
    Project back;
    const ProjectReadResult r = ReadProjectFile(path, back);
    EXPECT_TRUE(r.complete()) << r.reason.toStdString() << " at line " << r.line;
    EXPECT_EQ(back.Slides, p.Slides);
    EXPECT_EQ(back.Music, p.Music);
    EXPECT_EQ(back.SwfPath, p.SwfPath);
    // The colour comes after all the lists, so a match shows that no line was shifted.
    EXPECT_EQ(back.SlideBackground, p.SlideBackground);
}

TEST(ProjectFile, MissingFileCannotBeOpened)
{
    Project p;
    const ProjectReadResult r = ReadProjectFile("/nonexistent/x.lmq", p);
    EXPECT_EQ(r.outcome, ProjectReadResult::Outcome::CannotOpen);
    // When the file cannot be opened, the project is not touched.
    EXPECT_EQ(p, Project());
}

// Each row of the failure table: the load stops at the bad line; what came before has its new value,
// what comes after keeps the old one.
TEST(ProjectFile, ALineThatIsNotANumberStopsTheLoadThere)
{
    QStringList lines = kWorkedExampleLines;
    lines[13] = "one"; // M
    ProjectReadResult r;
    const Project p = read(crlf(lines), &r);
    EXPECT_EQ(r.outcome, ProjectReadResult::Outcome::Stopped);
    EXPECT_EQ(r.line, 14);
    EXPECT_EQ(p.Slides.size(), 2);
    EXPECT_EQ(p.EffectSelection.count(), 3u);
    EXPECT_TRUE(p.Music.isEmpty());
    EXPECT_EQ(p.SlideBackground, "clBlack"); // after the bad line: old value
}

TEST(ProjectFile, ABadNumberTextIsTakenThenStopsTheLoad)
{
    struct Case {
        int line;
        const char* text;
        QString Project::*field;
    };
    for (const Case& c : {Case{6, "abc", &Project::SlideInterval}, Case{7, "1.5", &Project::EffectDuration},
                          Case{9, "", &Project::SlideEffectSize}}) {
        QStringList lines = kWorkedExampleLines;
        lines[c.line - 1] = c.text;
        ProjectReadResult r;
        const Project p = read(crlf(lines), &r);
        EXPECT_EQ(r.line, c.line) << c.text;
        // The bad text is stored as read even though the load stops at that line.
        EXPECT_EQ(p.*c.field, c.text);
        EXPECT_EQ(p.EffectSelection, effects::defaultSelection()); // the ticks come later
    }
}

TEST(ProjectFile, ABadNumberTextEqualToTheShownTextDoesNotStopTheLoad)
{
    QStringList lines = kWorkedExampleLines;
    lines[5] = "abc";
    Project start;
    start.SlideInterval = "abc";
    ProjectReadResult r;
    const Project p = read(crlf(lines), &r, start);
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(p.SlideBackground, "clNavy");
}

TEST(ProjectFile, AnEmptyEffectDurationIsAccepted)
{
    QStringList lines = kWorkedExampleLines;
    lines[6] = "";
    ProjectReadResult r;
    const Project p = read(crlf(lines), &r);
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(p.EffectDuration, "");
}

TEST(ProjectFile, AColourLineThatIsNoColourIsTakenThenStopsTheLoad)
{
    QStringList lines = kWorkedExampleLines;
    lines[16] = "sea green";
    ProjectReadResult r;
    const Project p = read(crlf(lines), &r);
    EXPECT_EQ(r.line, 17);
    EXPECT_EQ(p.SlideBackground, "sea green");
    EXPECT_EQ(p.Music.size(), 1);
}

TEST(ProjectFile, RowIndexesOutsideTheListAreIgnored)
{
    QStringList lines = kWorkedExampleLines;
    // The first two row lines become -1 and 134; both are skipped and the load goes on, so of the
    // three rows only 112 stays ticked.
    lines[10] = "-1";
    lines[11] = "134";
    ProjectReadResult r;
    const Project p = read(crlf(lines), &r);
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(p.EffectSelection.count(), 1u);
    EXPECT_TRUE(p.EffectSelection.test(112));
}

TEST(ProjectFile, AShortFileLoadsAsFarAsItsLinesGo)
{
    const QByteArray bytes = crlf(kWorkedExampleLines.mid(0, 17)); // ends after the colour line
    ProjectReadResult r;
    const Project p = read(bytes, &r);
    EXPECT_EQ(r.line, 18); // the missing texture count
    EXPECT_EQ(p.SlideBackground, "clNavy");
    EXPECT_EQ(p.Music, QStringList{"C:\\Music\\Tune.mid"});
}

TEST(ProjectFile, AListCountBeyondTheEndOfTheFileStopsWithoutInventingEntries)
{
    ProjectReadResult r;
    // With a count of two billion and one path, only that path is added before the load stops at
    // the missing second entry.
    const Project p = read("2000000000\r\n/a.jpg\r\n", &r);
    EXPECT_EQ(r.outcome, ProjectReadResult::Outcome::Stopped);
    EXPECT_EQ(p.Slides, QStringList{"/a.jpg"});
}

TEST(ProjectFile, LineFeedsAloneDoNotEndLines)
{
    QByteArray bytes = crlf(kWorkedExampleLines);
    bytes.replace("\r\n", "\n");
    ProjectReadResult r;
    const Project p = read(bytes, &r);
    EXPECT_EQ(r.line, 1);
    EXPECT_TRUE(p.Slides.isEmpty());
}

TEST(ProjectFile, ACarriageReturnAloneEndsALineAndCtrlZEndsTheData)
{
    QByteArray bytes = crlf(kWorkedExampleLines);
    bytes.replace("\r\n", "\r");
    EXPECT_TRUE(read(bytes).Slides.size() == 2);

    ProjectReadResult r;
    // The first five lines load, and the Ctrl+Z hides everything after it, including the 600.
    read(crlf(kWorkedExampleLines.mid(0, 5)) + "\x1a" + "600\r\n", &r);
    EXPECT_EQ(r.line, 6); // the interval line after Ctrl+Z reads as empty
}

TEST(ProjectFile, FlagsAreReadByTheirThreeRules)
{
    struct Case {
        int line;
        const char* text;
        bool Project::*field;
        bool expected;
    };
    // Three rules apply. MusicRestart and CameraChange are true only for a number equal to 1 ("$1"
    // counts, " 1" does not). The Flash and video flags are false only for exactly "0".
    // StretchToScreen is false only for exactly "FALSE".
    const Case cases[] = {
        {16, "1", &Project::MusicRestart, true},   {16, "$1", &Project::MusicRestart, true},
        {16, "2", &Project::MusicRestart, false},  {16, "0", &Project::MusicRestart, false},
        {19, "1", &Project::CameraChange, true},   {19, " 1", &Project::CameraChange, false},
        {19, "yes", &Project::CameraChange, false}, {24, "0", &Project::FlashRestart, false},
        {24, "", &Project::FlashRestart, true},    {24, "no", &Project::FlashRestart, true},
        {25, "0", &Project::FlashPopupMenu, false}, {28, "0", &Project::VideoRestart, false},
        {28, "00", &Project::VideoRestart, true},  {5, "FALSE", &Project::StretchToScreen, false},
        {5, "false", &Project::StretchToScreen, true}, {5, "", &Project::StretchToScreen, true},
    };
    for (const Case& c : cases) {
        QStringList lines = kWorkedExampleLines;
        lines[c.line - 1] = c.text;
        Project start;
        // Starting from the opposite value shows that the line set the field rather than leaving
        // it unchanged.
        start.*c.field = !c.expected;
        EXPECT_EQ(read(crlf(lines), nullptr, start).*c.field, c.expected) << "line " << c.line << " '" << c.text << "'";
    }
}

TEST(ProjectFile, ChoiceIndexesAndSlideOrderAreClamped)
{
    struct Case {
        int line;
        const char* text;
        int Project::*field;
        int expected;
    };
    // Cases: resolution keeps -1, turns -5 into 0, cuts 29 to 28 and reads "$10" as 16; scene cuts
    // 99 to 16 and accepts " 0x3"; Flash quality stays within 0 to 1, and slide order within -1 to
    // 1.
    const Case cases[] = {
        {20, "-1", &Project::ResolutionIndex, -1}, {20, "-5", &Project::ResolutionIndex, 0},
        {20, "29", &Project::ResolutionIndex, 28}, {20, "$10", &Project::ResolutionIndex, 16},
        {22, "99", &Project::SceneIndex, 16},      {22, " 0x3", &Project::SceneIndex, 3},
        {26, "7", &Project::FlashQuality, 1},      {26, "-2", &Project::FlashQuality, 0},
        {4, "5", &Project::SlideOrder, 1},         {4, "-9", &Project::SlideOrder, -1},
    };
    for (const Case& c : cases) {
        QStringList lines = kWorkedExampleLines;
        lines[c.line - 1] = c.text;
        ProjectReadResult r;
        EXPECT_EQ(read(crlf(lines), &r).*c.field, c.expected) << "line " << c.line << " '" << c.text << "'";
        // A clamped value never stops the load.
        EXPECT_TRUE(r.complete());
    }
}

TEST(ProjectFile, PathsWithBlanksCommasAndNonAsciiLettersAreKept)
{
    Project p;
    p.Slides = {"/home/Zoë/My Pictures/sea, 2004.JPG"};
    Project loaded;
    EXPECT_TRUE(readProjectBytes(projectFileBytes(p), loaded).complete());
    EXPECT_EQ(loaded.Slides, p.Slides);
}

TEST(ProjectFile, ReadingAppendsToTheListsSoOpenMustEmptyThemFirst)
{
    Project start;
    start.Slides = {"/old.jpg"};
    // The two slides from the file are added after /old.jpg, which gives three.
    const Project p = read(crlf(kWorkedExampleLines), nullptr, start);
    EXPECT_EQ(p.Slides.size(), 3);
}

} // namespace
