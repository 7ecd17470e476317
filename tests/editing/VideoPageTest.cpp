// The video page driven through the editor window's own handlers, with videos
// the test makes itself.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/TestMedia.h"
#include "platform/media/TestVideos.h"
#include "platform/media/VideoFormats.h"
#include "project/MediaFacts.h"
#include "project/ProjectFile.h"
#include "editor/TForm1.h"
#include "saver/Tvideoform.h"
#include "saver/players/VideoPlayer.h"
#include "support/EditorFixture.h"
#include "support/EventWait.h"

namespace {

// Each test calls start() itself. The helpers make a short test video, answer the open dialog, and
// run one form handler through platform::runHandler.
class VideoPage : public EditorFixture {
protected:
    // A video of two colours, one second each; the name keeps its capitals.
    QString video(const QString& name = "Intro Clip.avi")
    {
        const QString path = dir.file(name);
        // makeVideo returns a problem text, which is empty on success. The clip is two one-second
        // colours, so it lasts about 2000 ms.
        const QString problem = testvideos::makeVideo(path, {Qt::red, Qt::blue}, 1000);
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        return path;
    }

    // Opens `path` through the page's open command, the dialog answered with it.
    void openVideo(const QString& path)
    {
        // The queued answer is taken by the next file dialog. An empty string stands for Cancel.
        dialogAnswers << path;
        // runHandler reports whether the handler ran to its end. The broken-file test shows it
        // returns false when an error stops the command.
        EXPECT_TRUE(platform::runHandler("SeSkinButton32Click", [&] { form().SeSkinButton32Click(); }));
    }

    QStringList memoLines() { return form().LMDMemo2->toPlainText().split('\n'); }

    bool run(const char* name, void (TForm1::*handler)())
    {
        // Calls the given member function on the form, so a handler can be passed as
        // &TForm1::Name.
        return platform::runHandler(name, [&] { (form().*handler)(); });
    }
};

TEST_F(VideoPage, OpeningAVideoShowsItsPathSizeFrameStepsAndLength)
{
    start();
    const QString path = video();
    openVideo(path);

    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, "Open Video File");
    EXPECT_EQ(dialogs[0].filters, media::videoDialogFilters());
    EXPECT_EQ(dialogs[0].filters.first(), "Windows video file (*.avi)");

    const QStringList lines = memoLines();
    ASSERT_EQ(lines.size(), 4) << form().LMDMemo2->toPlainText().toStdString();
    EXPECT_EQ(lines[0], path) << "the path keeps its letter case";
    EXPECT_EQ(lines[1], "File size: " + QString::number(mediafacts::kilobytes(QFileInfo(path).size())) + " Kb.");
    ASSERT_TRUE(lines[3].startsWith("File length: "));
    // "File length: " is 13 characters, so mid(13) leaves only the number of milliseconds.
    const qint64 length = lines[3].mid(13).toLongLong();
    EXPECT_NEAR(length, 2000, 100);
    // The frame count is expected to be the length divided by 10. For example, 2000 ms gives
    // "Frames number: 200".
    EXPECT_EQ(lines[2], "Frames number: " + QString::number(length / 10));
    EXPECT_EQ(form().project().VideoPath, path);
    EXPECT_FALSE(form().vid->isOpen()) << "opening does not play";
}

TEST_F(VideoPage, ACancelledDialogLeavesThePageAsItWas)
{
    start();
    const QString path = video();
    openVideo(path);
    const QString before = form().LMDMemo2->toPlainText();
    // An empty answer cancels the dialog, and the memo keeps its text from the first open.
    dialogAnswers << QString(); // cancel
    run("SeSkinButton32Click", &TForm1::SeSkinButton32Click);
    EXPECT_EQ(form().LMDMemo2->toPlainText(), before);
}

TEST_F(VideoPage, AFileThatIsNoVideoKeepsItsPathAndSizeAndDoesNotPlay)
{
    start();
    const QString path = dir.write("broken.avi", testmedia::noiseBytes(3000));
    openVideo(path);
    // 3000 bytes of noise show as "3 Kb.". With no readable video, the frame and length lines are
    // missing, yet the page still counts as having a medium.
    EXPECT_EQ(memoLines(), QStringList({path, "File size: 3 Kb."}));
    EXPECT_TRUE(form().pageHasMedium(TForm1::VideoPage));

    // Play (29) fails on the broken file, while stop (28) and close (31) still succeed, and close
    // empties the memo.
    EXPECT_FALSE(run("SeSkinButton29Click", &TForm1::SeSkinButton29Click)) << "the open error stops the command";
    EXPECT_FALSE(form().vid->isOpen());
    EXPECT_FALSE(form().vid->hasVideo());
    EXPECT_TRUE(run("SeSkinButton28Click", &TForm1::SeSkinButton28Click));
    EXPECT_TRUE(run("SeSkinButton31Click", &TForm1::SeSkinButton31Click));
    EXPECT_TRUE(form().LMDMemo2->toPlainText().isEmpty());
}

TEST_F(VideoPage, WithoutAVideoPlayStopRestartAndEditDoNothing)
{
    start();
    // Play, stop, restart, edit and close each finish without error when no video is open.
    for (auto handler : {&TForm1::SeSkinButton29Click, &TForm1::SeSkinButton28Click, &TForm1::SeSkinButton27Click,
                         &TForm1::SeSkinButton30Click, &TForm1::SeSkinButton31Click})
        EXPECT_TRUE(run("handler", handler));
    EXPECT_FALSE(form().vid->isOpen());
    EXPECT_TRUE(shellTargets.isEmpty());
}

TEST_F(VideoPage, PlayStopRestartEditAndClose)
{
    start();
    const QString path = video();
    openVideo(path);
    MediaPlayer& vid = *form().vid;

    ASSERT_TRUE(run("SeSkinButton29Click", &TForm1::SeSkinButton29Click));
    EXPECT_EQ(vid.fileName(), path);
    EXPECT_EQ(vid.display(), form().SeSkinPanel8);
    // An empty display rectangle means the player fits the video into SeSkinPanel8 itself.
    EXPECT_TRUE(vid.displayRect().isNull()) << "the preview keeps the video's proportions";
    EXPECT_TRUE(vid.hasVideo());
    // Waits until playback has passed 300 ms, so the restart below can show a position back under
    // 300.
    ASSERT_TRUE(waitFor([&] { return vid.position() > 300; }, 3000));

    ASSERT_TRUE(run("SeSkinButton27Click", &TForm1::SeSkinButton27Click));
    EXPECT_TRUE(vid.isOpen());
    EXPECT_LT(vid.position(), 300) << "a restart plays from the beginning";

    ASSERT_TRUE(run("SeSkinButton28Click", &TForm1::SeSkinButton28Click));
    EXPECT_FALSE(vid.isOpen());

    ASSERT_TRUE(run("SeSkinButton30Click", &TForm1::SeSkinButton30Click));
    ASSERT_EQ(shellTargets.size(), 1);
    EXPECT_EQ(shellTargets[0].toLocalFile(), path);
    // Unlike the texture page's Edit, the video edit command asks the desktop to Open the file.
    EXPECT_EQ(shellVerbs[0], platform::ShellRequest::Verb::Open);

    ASSERT_TRUE(run("SeSkinButton29Click", &TForm1::SeSkinButton29Click));
    // Close also clears the project's VideoPath and the memo, not just the player.
    ASSERT_TRUE(run("SeSkinButton31Click", &TForm1::SeSkinButton31Click));
    EXPECT_FALSE(vid.isOpen());
    EXPECT_TRUE(form().LMDMemo2->toPlainText().isEmpty());
    EXPECT_TRUE(form().project().VideoPath.isEmpty());
}

// One player serves the music test and the video preview.
TEST_F(VideoPage, MusicThenVideoClosesTheMusicAndTheOtherWayRound)
{
    start();
    const QString path = video();
    openVideo(path);
    const QString song = dir.write("song.wav", testmedia::pcmWav(3000));
    form().addMusic({song});
    form().mu->setCurrentRow(0);

    // SeSkinButton39 plays the selected song through the same MediaPlayer `vid`.
    ASSERT_TRUE(run("SeSkinButton39Click", &TForm1::SeSkinButton39Click));
    EXPECT_EQ(form().vid->fileName(), song);
    ASSERT_TRUE(run("SeSkinButton29Click", &TForm1::SeSkinButton29Click));
    EXPECT_EQ(form().vid->fileName(), path);
    // Starting the video stops the music's progress timer and hides the music panel `mpan`.
    EXPECT_FALSE(form().Timer6->isActive()) << "the music's progress no longer runs";
    EXPECT_FALSE(form().mpan->isVisibleTo(form().ElTabSheet2));

    ASSERT_TRUE(run("SeSkinButton39Click", &TForm1::SeSkinButton39Click));
    EXPECT_EQ(form().vid->fileName(), song);
    // Going back to the music leaves a player with no video.
    EXPECT_FALSE(form().vid->hasVideo());
}

TEST_F(VideoPage, ALoadedProjectShowsTheFactsOfItsVideo)
{
    start();
    const QString path = video();
    Project p;
    p.VideoPath = path;
    const QString project = dir.file("clip.lmq");
    // The project is saved with only VideoPath set, then opened through the normal open path.
    WriteProjectFile(project, p);
    ASSERT_TRUE(platform::runHandler("openProject", [&] { form().openProject(project); }));
    const QStringList lines = memoLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], path);
    EXPECT_TRUE(lines[3].startsWith("File length: "));
}

// The test command opens the video test window, which plays the page's video until a key.
TEST_F(VideoPage, TheTestCommandOpensTheVideoTestWindow)
{
    start();
    form().showPage(TForm1::VideoPage);
    // The first run has no video and gives only the warning, so the poll below is not started yet.
    run("Previewscreensaver1Click", &TForm1::Previewscreensaver1Click);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "You have no video file in your project.\r\nPlease open a small video file to test screensaver");

    const QString path = video();
    openVideo(path);
    Tvideoform& window = *program->windows().videoform;
    bool played = false;
    QTimer poll;
    // The poll runs every 20 ms during the blocking click. Once the test window's player is open,
    // it records whether the right file plays with Timer1 running, then sends the key that ends
    // the test.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window.video().mpl().isOpen())
            return;
        poll.stop();
        played = window.isVisible() && window.video().mpl().fileName() == path && window.Timer1->isActive();
        window.FormKeyDown();
    });
    poll.start(20);
    run("Previewscreensaver1Click", &TForm1::Previewscreensaver1Click);
    EXPECT_TRUE(played);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.video().mpl().isOpen());
}

} // namespace
