/*
 * Tests how the saver starts from an installed folder. A descriptor (info2.dat) and a project copy
 * (info.dat) in the "Show Saver" folder decide the kind, the slide and music files, which input
 * ends the show and whether music plays. The fixture installs these files, then the test starts
 * the saver with /s or /p 0 through EditorFixture. tick drives the slide timer by hand, so each
 * slide change can be read from one pixel. Within one test, program.reset() drops the running
 * saver so the next start reads the folder afresh.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QSet>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "transitions/TransitionPicture.h"
#include "platform/media/TestMedia.h"
#include "project/ProjectFile.h"
#include "saver/SaverWindow.h"
#include "project/SaverDescriptor.h"
#include "publish/SaverPackage.h"
#include "music/MusicPlaylist.h"
#include "support/EditorFixture.h"

namespace {

// An installed saver: "Show Saver.scr" beside its folder "Show Saver".
class SaverStart : public EditorFixture {
protected:
    QString saverFolder() { return dir.file("Program/Show Saver"); }

    // Writes the two files a started saver reads from its folder: the descriptor as info2.dat and
    // the project as info.dat.
    void install(const SaverDescriptor& descriptor, const Project& project)
    {
        QDir().mkpath(saverFolder());
        writeDescriptor(saverFolder() + "/info2.dat", descriptor);
        WriteProjectFile(saverFolder() + "/info.dat", project);
    }

    // A one-colour picture at `path`.
    static void writePicture(const QString& path, QColor color)
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(color);
        image.save(path, "PNG");
    }

    Project slideShow()
    {
        QDir().mkpath(saverFolder());
        writePicture(saverFolder() + "/a.png", Qt::red);
        writePicture(saverFolder() + "/b.png", Qt::green);
        writePicture(saverFolder() + "/c.png", Qt::blue);
        Project p;
        // These paths point at folders that do not exist here; only their file names match the
        // pictures written above, so the slides load only if the start repoints them to the saver
        // folder.
        p.Slides = {"d:\\photos\\2004\\a.png", "/home/ann/b.png", "c.png"};
        return p;
    }

    // The colour of the saver picture after one slide tick.
    QColor tick()
    {
        // Calls Timer1Timer through runHandler instead of waiting on Timer1, so each call is
        // exactly one slide change; a one-colour slide lets pixel (0,0) name the slide.
        platform::runHandler("Timer1Timer", [&] { saver().Timer1Timer(); });
        return saver().im->picture().pixelColor(0, 0);
    }
};

TEST_F(SaverStart, ReadsTheDescriptorAndRepointsTheMediaToTheSaverFolder)
{
    Project p = slideShow();
    p.Music = {"C:\\Music\\Tune.mid"};
    install(SaverDescriptor{"7", "Ann", "", "", "Show"}, p);
    start({"/s"});
    EXPECT_TRUE(saver().DescriptorRead);
    EXPECT_EQ(saver().kind(), SaverKind::SlideShow); // an unknown kind plays as a slide show
    const QString f = saverFolder() + QDir::separator();
    // Each path keeps only its file name, whatever its form (a drive path, a home path, a bare
    // name), joined to the saver folder with the native separator.
    EXPECT_EQ(saver().project().Slides, (QStringList{f + "a.png", f + "b.png", f + "c.png"}));
    EXPECT_EQ(saver().project().Music, QStringList{f + "Tune.mid"});
    EXPECT_TRUE(saver().Timer1->isActive());
    EXPECT_TRUE(saver().isFullScreen());
}

TEST_F(SaverStart, TheKindCodeChoosesThePage)
{
    for (const auto& [code, kind] : {std::pair{"2", SaverKind::Scene3D}, std::pair{"3", SaverKind::Flash},
                                     std::pair{"4", SaverKind::Video}, std::pair{"1", SaverKind::SlideShow}}) {
        install(SaverDescriptor{code, "", "", "", "T"}, Project());
        start({"/s"});
        EXPECT_EQ(saver().kind(), kind) << code;
        // Every kind has its player: 3D's hands over to the engine.
        EXPECT_NE(saver().player(), nullptr) << code;
        // Drops this saver so the next pass starts from the descriptor just installed.
        program.reset();
    }
}

TEST_F(SaverStart, TheFirstTickShowsTheSecondSlideThenListOrder)
{
    install(SaverDescriptor{"1", "", "", "", "T"}, slideShow());
    start({"/s"});
    // The first tick already moves past slide 0, and list order then wraps from blue back to red.
    EXPECT_EQ(tick(), QColor(Qt::green));
    EXPECT_EQ(tick(), QColor(Qt::blue));
    EXPECT_EQ(tick(), QColor(Qt::red));
}

// The show choices travel in the project copy: shuffled, the full-screen saver and the preview
// show every slide once a round, and a round never starts with the slide just shown.
TEST_F(SaverStart, TheSaverAndThePreviewFollowTheShuffleOfTheProjectCopy)
{
    Project p = slideShow();
    p.Show.order = ShowOrder::Shuffle;
    install(SaverDescriptor{"1", "", "", "", "T"}, p);
    for (const QStringList& arguments : {QStringList{"/s"}, QStringList{"/p", "0"}}) {
        start(arguments);
        EXPECT_EQ(saver().project().Show.order, ShowOrder::Shuffle);
        QList<QRgb> shown;
        // Nine ticks make three rounds of three slides.
        for (int i = 0; i < 9; ++i)
            shown << tick().rgb();
        for (int round = 0; round < 3; ++round) {
            const QList<QRgb> slides = shown.mid(round * 3, 3);
            EXPECT_EQ(QSet<QRgb>(slides.begin(), slides.end()).size(), 3) << arguments[0].toStdString();
        }
        // Every neighbouring pair is checked, including the last slide of one round against the
        // first of the next, so a repeat across a round boundary fails.
        for (int i = 1; i < shown.size(); ++i)
            EXPECT_NE(shown[i], shown[i - 1]) << arguments[0].toStdString() << " change " << i;
        program.reset();
    }
}

TEST_F(SaverStart, TheBackgroundColourShowsWhileNoSlideCanBeLoaded)
{
    Project p = slideShow();
    p.Slides = {"missing one.png", "missing two.png"};
    // Both slides are missing, so no tick can load a picture and the project's colour name must
    // show instead.
    p.SlideBackground = "clYellow";
    install(SaverDescriptor{"1", "", "", "", "T"}, p);
    start({"/s"});
    saver().show();
    tick();
    tick();
    const QImage shown = saver().grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::yellow));
}

TEST_F(SaverStart, MouseAndKeyEndTheSaverAsTheDescriptorAllows)
{
    // The three trailing fields act here as mouse exit, key exit and music: with "1","0","1" the
    // mouse ends the show and a key does not.
    install(SaverDescriptor{"1", "", "", "", "T", "1", "0", "1"}, slideShow());
    start({"/s"});
    const QPoint start = saver().LastMousePosition;
    // Moves to (2,2) and (4,0) from the start point leave the show running; only the move to (4,3)
    // ends it.
    saver().imMouseMove(start + QPoint(2, 2));
    saver().imMouseMove(start + QPoint(4, 0));
    saver().FormKeyDown(); // exit on keypress is off
    EXPECT_TRUE(saver().isVisible());
    saver().imMouseMove(start + QPoint(4, 3));
    EXPECT_FALSE(saver().isVisible());
    program.reset();

    // With mouse exit "0", neither a 50-pixel move nor a click ends the show; with key exit "1",
    // the key does.
    install(SaverDescriptor{"1", "", "", "", "T", "0", "1", "1"}, slideShow());
    this->start({"/s"});
    saver().imMouseMove(saver().LastMousePosition + QPoint(50, 50));
    saver().abcPicBtn1MouseDown();
    EXPECT_TRUE(saver().isVisible());
    saver().FormKeyDown();
    EXPECT_FALSE(saver().isVisible());
}

TEST_F(SaverStart, APreviewIgnoresInputAndAMissingDescriptorEndsOnAnyInput)
{
    install(SaverDescriptor{"1", "", "", "", "T"}, slideShow());
    // A preview stays up whatever key, click or far mouse move arrives.
    start({"/p", "0"});
    saver().FormKeyDown();
    saver().abcPicBtn1MouseDown();
    saver().imMouseMove(QPoint(5000, 5000));
    EXPECT_TRUE(saver().isVisible());
    program.reset();

    // Only the descriptor is removed; the project copy stays, so the saver still starts, with
    // DescriptorRead false, and then ends on a key.
    QFile::remove(saverFolder() + "/info2.dat");
    start({"/s"});
    EXPECT_FALSE(saver().DescriptorRead);
    saver().FormKeyDown();
    EXPECT_FALSE(saver().isVisible());
}

TEST_F(SaverStart, MusicPlaysInTheFullScreenSaverOnlyWhenEnabled)
{
    Project p = slideShow();
    // The tune exists only in the saver folder while the project names another folder, so it can
    // play only after repointing.
    dir.write("Program/Show Saver/tune.wav", testmedia::pcmWav(500));
    p.Music = {"/elsewhere/tune.wav"};

    install(SaverDescriptor{"1", "", "", "", "T", "1", "1", "0"}, p);
    start({"/s"});
    // Music flag "0": the playlist never starts and its index stays at -1.
    EXPECT_FALSE(saver().SaverMusic->isStepping());
    EXPECT_EQ(saver().SaverMusic->index(), -1);
    program.reset();

    install(SaverDescriptor{"1", "", "", "", "T", "1", "1", "1"}, p);
    start({"/s"});
    // Music flag "1": the first tune is chosen and does not fail to load.
    EXPECT_EQ(saver().SaverMusic->index(), 0);
    EXPECT_FALSE(saver().SaverMusic->hasFailed());
    program.reset();

    // No new install: the preview reads the same music-on descriptor and still leaves the playlist
    // at -1.
    start({"/p", "0"});
    EXPECT_EQ(saver().SaverMusic->index(), -1);
}

// A saver folder made by the publishing code plays as installed.
TEST_F(SaverStart, APublishedPackagePlaysFromItsFolder)
{
    PackageInput in;
    in.descriptor = SaverDescriptor{"1", "Ann", "", "", "Show Saver"};
    in.programFolder = dir.file("Publisher");
    QDir().mkpath(in.programFolder);
    in.executable = dir.write("lumarq", "PROGRAM");
    Project p;
    QDir().mkpath(dir.file("photos"));
    for (const auto& [name, color] : {std::pair{"a.png", Qt::red}, std::pair{"b.png", Qt::green},
                                      std::pair{"c.png", Qt::blue}}) {
        p.Slides << dir.file(QStringLiteral("photos/") + name);
        writePicture(p.Slides.last(), color);
    }
    WriteProjectFile(dir.file("show.lmq"), p);
    in.projectFile = dir.file("show.lmq");
    in.slides = p.Slides;
    const StagedPackage package = stagePackage(in);

    // The folder laid out by stagePackage, not by install(), is used here; starting from its saver
    // executable must give the same slide order as a hand-installed saver.
    exePath = package.saverExecutable;
    start({"/s"});
    EXPECT_EQ(tick(), QColor(Qt::green));
    EXPECT_EQ(tick(), QColor(Qt::blue));
    EXPECT_EQ(tick(), QColor(Qt::red));
    saver().FormKeyDown();
    EXPECT_FALSE(saver().isVisible());
}

} // namespace
