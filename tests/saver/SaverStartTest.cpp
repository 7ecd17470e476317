#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "transitions/TransitionPicture.h"
#include "platform/media/TestMedia.h"
#include "project/ProjectFile.h"
#include "editor/TForm1.h"
#include "project/SaverDescriptor.h"
#include "publish/SaverPackage.h"
#include "saver/MusicPlaylist.h"
#include "support/EditorFixture.h"

namespace {

// An installed saver: "Show Saver.scr" beside its folder "Show Saver".
class SaverStart : public EditorFixture {
protected:
    QString saverFolder() { return dir.file("Program/Show Saver"); }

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
        p.Slides = {"d:\\photos\\2004\\a.png", "/home/ann/b.png", "c.png"};
        return p;
    }

    // The colour of the saver picture after one slide tick.
    QColor tick()
    {
        platform::runHandler("Timer1Timer", [&] { form().Timer1Timer(); });
        return form().im->picture().pixelColor(0, 0);
    }
};

TEST_F(SaverStart, ReadsTheDescriptorAndRepointsTheMediaToTheSaverFolder)
{
    Project p = slideShow();
    p.Music = {"C:\\Music\\Tune.mid"};
    install(SaverDescriptor{"7", "Ann", "", "", "Show"}, p);
    start({"/s"});
    EXPECT_TRUE(form().DescriptorRead);
    EXPECT_EQ(form().activePage(), TForm1::SlideShowPage); // an unknown kind plays as a slide show
    const QString f = saverFolder() + QDir::separator();
    EXPECT_EQ(form().project().Slides, (QStringList{f + "a.png", f + "b.png", f + "c.png"}));
    EXPECT_EQ(form().project().Music, QStringList{f + "Tune.mid"});
    EXPECT_TRUE(form().Timer1->isActive());
    EXPECT_TRUE(form().isFullScreen());
}

TEST_F(SaverStart, TheKindCodeChoosesThePage)
{
    for (const auto& [code, page] : {std::pair{"2", TForm1::Scene3DPage}, std::pair{"3", TForm1::FlashPage},
                                     std::pair{"4", TForm1::VideoPage}, std::pair{"1", TForm1::SlideShowPage}}) {
        install(SaverDescriptor{code, "", "", "", "T"}, Project());
        start({"/s"});
        EXPECT_EQ(form().activePage(), page) << code;
        // Every kind has its player: 3D's hands over to the engine.
        EXPECT_NE(form().player(), nullptr) << code;
        program.reset();
    }
}

TEST_F(SaverStart, TheFirstTickShowsTheSecondSlideThenListOrder)
{
    install(SaverDescriptor{"1", "", "", "", "T"}, slideShow());
    start({"/s"});
    EXPECT_EQ(tick(), QColor(Qt::green));
    EXPECT_EQ(tick(), QColor(Qt::blue));
    EXPECT_EQ(tick(), QColor(Qt::red));
}

TEST_F(SaverStart, TheBackgroundColourShowsWhileNoSlideCanBeLoaded)
{
    Project p = slideShow();
    p.Slides = {"missing one.png", "missing two.png"};
    p.SlideBackground = "clYellow";
    install(SaverDescriptor{"1", "", "", "", "T"}, p);
    start({"/s"});
    form().show();
    tick();
    tick();
    const QImage shown = form().grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::yellow));
}

TEST_F(SaverStart, MouseAndKeyEndTheSaverAsTheDescriptorAllows)
{
    install(SaverDescriptor{"1", "", "", "", "T", "1", "0", "1"}, slideShow());
    start({"/s"});
    const QPoint start = form().LastMousePosition;
    form().imMouseMove(start + QPoint(2, 2));
    form().imMouseMove(start + QPoint(4, 0));
    form().FormKeyDown(); // exit on keypress is off
    EXPECT_TRUE(form().isVisible());
    form().imMouseMove(start + QPoint(4, 3));
    EXPECT_FALSE(form().isVisible());
    program.reset();

    install(SaverDescriptor{"1", "", "", "", "T", "0", "1", "1"}, slideShow());
    this->start({"/s"});
    form().imMouseMove(form().LastMousePosition + QPoint(50, 50));
    form().abcPicBtn1MouseDown();
    EXPECT_TRUE(form().isVisible());
    form().FormKeyDown();
    EXPECT_FALSE(form().isVisible());
}

TEST_F(SaverStart, APreviewIgnoresInputAndAMissingDescriptorEndsOnAnyInput)
{
    install(SaverDescriptor{"1", "", "", "", "T"}, slideShow());
    start({"/p", "0"});
    form().FormKeyDown();
    form().abcPicBtn1MouseDown();
    form().imMouseMove(QPoint(5000, 5000));
    EXPECT_TRUE(form().isVisible());
    program.reset();

    QFile::remove(saverFolder() + "/info2.dat");
    start({"/s"});
    EXPECT_FALSE(form().DescriptorRead);
    form().FormKeyDown();
    EXPECT_FALSE(form().isVisible());
}

TEST_F(SaverStart, MusicPlaysInTheFullScreenSaverOnlyWhenEnabled)
{
    Project p = slideShow();
    dir.write("Program/Show Saver/tune.wav", testmedia::pcmWav(500));
    p.Music = {"/elsewhere/tune.wav"};

    install(SaverDescriptor{"1", "", "", "", "T", "1", "1", "0"}, p);
    start({"/s"});
    EXPECT_FALSE(form().SaverMusic->isStepping());
    EXPECT_EQ(form().SaverMusic->index(), -1);
    program.reset();

    install(SaverDescriptor{"1", "", "", "", "T", "1", "1", "1"}, p);
    start({"/s"});
    EXPECT_EQ(form().SaverMusic->index(), 0);
    EXPECT_FALSE(form().SaverMusic->hasFailed());
    program.reset();

    start({"/p", "0"});
    EXPECT_EQ(form().SaverMusic->index(), -1);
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

    exePath = package.saverExecutable;
    start({"/s"});
    EXPECT_EQ(tick(), QColor(Qt::green));
    EXPECT_EQ(tick(), QColor(Qt::blue));
    EXPECT_EQ(tick(), QColor(Qt::red));
    form().FormKeyDown();
    EXPECT_FALSE(form().isVisible());
}

} // namespace
