/*
 * Checks the optional section of show options that may follow the classic lines of a project file.
 * projectFileBytes adds it, after a Ctrl+Z line and a [Lumarq] header, when the options are not
 * the defaults or unknown lines were kept; readProjectBytes fills Project::Show from it and resets
 * Show to the defaults when the file has no section. A load that stops within the classic lines
 * leaves Show alone and never reads the section in their place. Keys are matched without regard to
 * case or blanks, values not understood give the default, and lines not understood are kept in
 * order and written back after the known keys.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "project/ProjectFile.h"
#include "project/ShowSection.h"
#include "support/TempDir.h"

namespace {

// A project of two slides and music with the classic settings; the section is added to it.
Project classicProject()
{
    Project p;
    p.Slides = {"/home/ann/sea.jpg", "/home/ann/hill.jpg"};
    p.Music = {"/home/ann/tune.mp3"};
    p.SlideBackground = "clNavy";
    return p;
}

// Sets all seven options; written out, they give kEveryOptionSection.
ShowOptions everyOptionChanged()
{
    ShowOptions o;
    o.portraitFill = PortraitFill::Blur;
    o.panZoom = true;
    o.panZoomAmount = 25;
    o.caption = CaptionText::DateAndName;
    o.order = ShowOrder::Shuffle;
    o.clock = ClockFace::TimeAndDate;
    o.monitors = MonitorSlides::Different;
    return o;
}

// The exact bytes added for everyOptionChanged: the Ctrl+Z line, the header, then one key=value
// line per option in a fixed order, each ended by CR LF.
const QByteArray kEveryOptionSection = "\x1a\r\n"
                                       "[Lumarq]\r\n"
                                       "PortraitFill=blur\r\n"
                                       "PanZoom=1\r\n"
                                       "PanZoomAmount=25\r\n"
                                       "Caption=date+name\r\n"
                                       "Order=shuffle\r\n"
                                       "Clock=time+date\r\n"
                                       "Monitors=different\r\n";

// The section read from the classic lines followed by `section`; the load must read every line.
ShowOptions readAfterClassicLines(const QByteArray& section)
{
    Project p;
    // The classic part always comes from classicProject, so only the section varies, and a load
    // that is not complete points at the section.
    const ProjectReadResult r = readProjectBytes(projectFileBytes(classicProject()) + section, p);
    EXPECT_TRUE(r.complete()) << r.reason.toStdString();
    return p.Show;
}

TEST(ShowSection, AProjectAtTheDefaultsIsWrittenWithoutTheSection)
{
    EXPECT_TRUE(showsection::bytes(ShowOptions()).isEmpty());
    // A project at the defaults has no Ctrl+Z anywhere in its bytes.
    EXPECT_FALSE(projectFileBytes(classicProject()).contains('\x1a'));
}

TEST(ShowSection, TheSectionFollowsTheClassicLinesAfterACtrlZLine)
{
    Project p = classicProject();
    p.Show = everyOptionChanged();
    // The options do not change the classic lines; the section is simply added after them.
    EXPECT_EQ(projectFileBytes(p), projectFileBytes(classicProject()) + kEveryOptionSection);
}

// Each option alone away from its default writes the section, and every project reads back the same.
TEST(ShowSection, EveryOptionSurvivesARoundTripThroughDisk)
{
    // Each entry moves one option alone, then all of them together, then none; the last entry
    // checks that a default project is written without a header.
    const std::function<void(ShowOptions&)> changes[] = {
        [](ShowOptions& o) { o.portraitFill = PortraitFill::Pair; },
        [](ShowOptions& o) { o.panZoom = true; },
        [](ShowOptions& o) { o.panZoomAmount = 40; },
        [](ShowOptions& o) { o.caption = CaptionText::Date; },
        [](ShowOptions& o) { o.caption = CaptionText::Name; },
        [](ShowOptions& o) { o.order = ShowOrder::Shuffle; },
        [](ShowOptions& o) { o.clock = ClockFace::Time; },
        [](ShowOptions& o) { o.monitors = MonitorSlides::Different; },
        [](ShowOptions& o) { o = everyOptionChanged(); },
        [](ShowOptions&) {},
    };
    TempDir dir;
    for (const auto& change : changes) {
        Project original = classicProject();
        change(original.Show);
        WriteProjectFile(dir.file("show.lmq"), original);
        // The header is present exactly when the options differ from the defaults.
        EXPECT_EQ(TempDir::read(dir.file("show.lmq")).contains("[Lumarq]"), !(original.Show == ShowOptions()));
        Project loaded;
        ASSERT_TRUE(ReadProjectFile(dir.file("show.lmq"), loaded).complete());
        EXPECT_EQ(loaded, original);
    }
}

// A file without the section holds the defaults: opening it over a project with other choices resets them.
TEST(ShowSection, AFileWithoutTheSectionReadsAsTheDefaults)
{
    Project start;
    start.Show = everyOptionChanged();
    EXPECT_TRUE(readProjectBytes(projectFileBytes(classicProject()), start).complete());
    EXPECT_EQ(start.Show, ShowOptions());
}

// A reader of the classic format stops at the Ctrl+Z: the section's lines are never taken as
// classic lines, and a file that ends early stops where it did before, leaving the choices alone.
TEST(ShowSection, TheClassicReaderStopsAtTheCtrlZ)
{
    Project full = classicProject();
    full.Show = everyOptionChanged();
    const QByteArray bytes = projectFileBytes(full);
    const QByteArray classic = projectFileBytes(classicProject());
    ASSERT_TRUE(bytes.startsWith(classic + "\x1a\r\n"));

    QByteArray shortFile = classic;
    shortFile.truncate(classic.indexOf("clNavy\r\n") + 8); // ends after the colour line
    Project start;
    // A clock away from the default shows that Show is neither reset nor filled from the section
    // when the classic lines stop early.
    start.Show.clock = ClockFace::Time;
    ProjectReadResult r;
    r = readProjectBytes(shortFile + kEveryOptionSection, start);
    EXPECT_EQ(r.outcome, ProjectReadResult::Outcome::Stopped);
    EXPECT_EQ(r.line, shortFile.count("\r\n") + 1) << "the texture count, which the section's lines do not stand in for";
    EXPECT_EQ(start.Show.clock, ClockFace::Time);
    // The section's shuffle was not read, so the order stays at List.
    EXPECT_EQ(start.Show.order, ShowOrder::List);
}

TEST(ShowSection, UnknownKeysAreKeptAndWrittenBack)
{
    // The unknown lines include one without '=', a second header and a key below it; lines under a
    // header other than [Lumarq] are kept as unknown, not read as options.
    const QByteArray unknown = "Transition=slow\r\nfuture line without a value\r\n[Later]\r\nColour=#102030\r\n";
    const ShowOptions read = readAfterClassicLines(kEveryOptionSection + unknown);
    EXPECT_EQ(read.unknownLines,
              QStringList({"Transition=slow", "future line without a value", "[Later]", "Colour=#102030"}));
    // Known keys are written first, then the kept lines in the order they were read, so the bytes
    // match the input exactly.
    EXPECT_EQ(showsection::bytes(read), kEveryOptionSection + unknown);
}

// Nothing is lost: a section that holds nothing but unknown keys is written again.
TEST(ShowSection, ASectionOfUnknownKeysAloneIsKept)
{
    const ShowOptions read = readAfterClassicLines("\x1a\r\n[Lumarq]\r\nSparkle=3\r\n");
    EXPECT_EQ(read.unknownLines, QStringList{"Sparkle=3"});
    Project p = classicProject();
    p.Show = read;
    // The known keys are written out at their default values, with Monitors=same last, before the
    // kept line.
    EXPECT_TRUE(projectFileBytes(p).endsWith("Monitors=same\r\nSparkle=3\r\n"));
}

TEST(ShowSection, ValuesNotUnderstoodFallBackToTheDefault)
{
    // Each value is one the reader does not accept: an unknown word, a word where a number is
    // expected, an empty value or a near-miss spelling.
    const ShowOptions read = readAfterClassicLines("\x1a\r\n[Lumarq]\r\n"
                                                   "PortraitFill=sepia\r\n"
                                                   "PanZoom=yes\r\n"
                                                   "PanZoomAmount=lots\r\n"
                                                   "Caption=\r\n"
                                                   "Order=shuffled\r\n"
                                                   "Clock=date+time\r\n"
                                                   "Monitors=2\r\n");
    EXPECT_EQ(read, ShowOptions()) << "a bad value is neither kept nor taken";
}

TEST(ShowSection, KeysAndValuesAreReadWhateverTheirCaseAndBlanks)
{
    struct Case {
        QByteArray line;
        std::function<bool(const ShowOptions&)> holds;
    };
    // Cases: blanks around key and value and letter case are ignored, a trailing % is accepted,
    // the amount is raised to 1 or cut to 50, and an option written at its default reads the same
    // as no line.
    const Case cases[] = {
        {" portraitfill = PAIR ", [](const ShowOptions& o) { return o.portraitFill == PortraitFill::Pair; }},
        {"PanZoomAmount=30%", [](const ShowOptions& o) { return o.panZoomAmount == 30; }},
        {"PanZoomAmount=0", [](const ShowOptions& o) { return o.panZoomAmount == 1; }},
        {"PanZoomAmount=500", [](const ShowOptions& o) { return o.panZoomAmount == 50; }},
        {"CAPTION=Date+Name", [](const ShowOptions& o) { return o.caption == CaptionText::DateAndName; }},
        {"Order=list", [](const ShowOptions& o) { return o == ShowOptions(); }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.holds(readAfterClassicLines("\x1a\r\n[Lumarq]\r\n" + c.line + "\r\n"))) << c.line.constData();
}

// A section edited by hand may end its lines with LF alone; a second Ctrl+Z ends it.
TEST(ShowSection, LinesEndedByALineFeedAloneAndASecondCtrlZ)
{
    // In the section LF alone ends a line, unlike in the classic lines, and the last line needs no
    // terminator.
    EXPECT_EQ(readAfterClassicLines("\x1a\n[Lumarq]\nOrder=shuffle\nClock=time").clock, ClockFace::Time);
    // The second Ctrl+Z ends the section, so Clock after it is neither read nor kept as an unknown
    // line.
    const ShowOptions cut = readAfterClassicLines("\x1a\r\n[Lumarq]\r\nOrder=shuffle\r\n\x1a\r\nClock=time\r\n");
    EXPECT_EQ(cut.order, ShowOrder::Shuffle);
    EXPECT_EQ(cut.clock, ClockFace::None);
    EXPECT_TRUE(cut.unknownLines.isEmpty());
}

TEST(ShowSection, LinesBeforeTheHeaderOrAMissingHeaderLeaveTheDefaults)
{
    EXPECT_EQ(readAfterClassicLines("\x1a\r\nOrder=shuffle\r\n"), ShowOptions());
    // Order appears above the header and stays at List even though a header follows it.
    EXPECT_EQ(readAfterClassicLines("\x1a\r\nOrder=shuffle\r\n[Lumarq]\r\nClock=time\r\n").order, ShowOrder::List);
}

// A file cut anywhere in the section still reads completely: the choices whose lines are whole
// are read, those not reached keep their defaults.
TEST(ShowSection, AFileCutInTheMiddleOfTheSectionReadsWhatItHolds)
{
    Project full = classicProject();
    full.Show = everyOptionChanged();
    const QByteArray bytes = projectFileBytes(full);
    using Same = std::function<bool(const ShowOptions&, const ShowOptions&)>;
    const std::pair<QByteArray, Same> lines[] = {
        {"PortraitFill=blur", [](auto& a, auto& b) { return a.portraitFill == b.portraitFill; }},
        {"PanZoom=1", [](auto& a, auto& b) { return a.panZoom == b.panZoom; }},
        {"PanZoomAmount=25", [](auto& a, auto& b) { return a.panZoomAmount == b.panZoomAmount; }},
        {"Caption=date+name", [](auto& a, auto& b) { return a.caption == b.caption; }},
        {"Order=shuffle", [](auto& a, auto& b) { return a.order == b.order; }},
        {"Clock=time+date", [](auto& a, auto& b) { return a.clock == b.clock; }},
        {"Monitors=different", [](auto& a, auto& b) { return a.monitors == b.monitors; }},
    };
    // Every cut from the first Ctrl+Z to the full length is tried, one byte at a time.
    for (qsizetype end = bytes.indexOf('\x1a'); end <= bytes.size(); ++end) {
        const QByteArray cut = bytes.left(end);
        Project p;
        ASSERT_TRUE(readProjectBytes(cut, p).complete()) << end;
        EXPECT_EQ(p.Slides, full.Slides);
        for (const auto& [line, same] : lines) {
            const QByteArray key = line.left(line.indexOf('=') + 1);
            // A line followed by its CR is whole and must be read, and a line whose key is not
            // present at all must give the default; a line cut partway, such as Order=shuf, is not
            // checked.
            if (cut.contains(line + "\r")) {
                EXPECT_TRUE(same(p.Show, full.Show)) << line.constData() << " cut at " << end;
            } else if (!cut.contains(key)) {
                EXPECT_TRUE(same(p.Show, ShowOptions())) << line.constData() << " cut at " << end;
            }
        }
        // A cut line that still holds its '=' begins with a whole known key, so it must be read as
        // that key and never kept as unknown.
        for (const QString& line : p.Show.unknownLines)
            EXPECT_FALSE(line.contains(u'=')) << "a known key taken for an unknown one: " << line.toStdString();
    }
}

// What the fuzz target of the project reader holds, over sections with bytes changed at random
// (a fixed seed): a file that reads completely is written back, and that reads the same.
TEST(ShowSection, ChangedSectionsReadBackTheSameAfterASave)
{
    Project full = classicProject();
    full.Show = everyOptionChanged();
    full.Show.unknownLines = {"Sparkle=3"};
    const QByteArray original = projectFileBytes(full);
    const qsizetype sectionStart = original.indexOf('\x1a');
    const QByteArray alphabet = "\r\n\x1a=[]% +-0123456789abclnoprstuyzLPS";
    // The fixed seed makes the 3000 runs the same every time.
    std::mt19937 random(31);
    for (int run = 0; run < 3000; ++run) {
        QByteArray bytes = original;
        const int changes = 1 + int(random() % 6);
        for (int i = 0; i < changes; ++i) {
            // Positions start at the first Ctrl+Z and run to the current end, which grows as bytes
            // are inserted, so every change falls in the section.
            const qsizetype at = sectionStart + qsizetype(random() % quint32(bytes.size() - sectionStart));
            const char c = alphabet[qsizetype(random() % quint32(alphabet.size()))];
            if (random() % 2)
                bytes[at] = c;
            else
                bytes.insert(at, c);
        }
        Project read;
        // Every changed file must load completely, and writing what was read and reading it again
        // must give an equal project.
        ASSERT_TRUE(readProjectBytes(bytes, read).complete());
        Project again;
        ASSERT_TRUE(readProjectBytes(projectFileBytes(read), again).complete());
        ASSERT_EQ(again, read) << bytes.mid(sectionStart).toStdString();
    }
}

} // namespace
