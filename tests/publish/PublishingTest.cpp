/*
 * Drives publishing through the editor's forms under EditorFixture; after each action the tests
 * read its messages, shellVerbs and shellTargets lists, and before an offer they set
 * messageAnswer. The main form's publish command checks the current page's media before opening
 * TForm9. TForm9's create button checks fields, title and files before writing anything. TForm10
 * stages the package, polls the installer compiler on Timer1 and then offers to install the
 * result. The Package tests call stagePackage and cleanUpPackage directly on a scratch program
 * folder, and the last test compiles, installs and uninstalls a real saver into scratch folders.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QProcess>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "project/ProjectFile.h"
#include "editor/TForm1.h"
#include "publish/SaverPackage.h"
#include "publish/TForm10.h"
#include "publish/TForm9.h"
#include "support/EventWait.h"
#include "support/EditorFixture.h"

namespace {

using Publishing = EditorFixture;

// On each page without media, one click gives exactly one message and TForm9 stays hidden. The
// music page has no saver mode of its own, so it asks for a mode first.
TEST_F(Publishing, ThePublishCommandChecksTheMediaOfThePage)
{
    start();
    struct Case {
        int page;
        const char* message;
    };
    const Case cases[] = {
        {TForm1::SlideShowPage, "You have no slides in your project.\r\nPlease add pictures/photos to make screensaver"},
        {TForm1::Scene3DPage, "You have no textures in your project.\r\nPlease add bmp pictures/photos to make screensaver"},
        {TForm1::FlashPage,
         "You have no shockwave file (swf) in your project.\r\nPlease open Flash Shockwave File to make screensaver"},
        {TForm1::VideoPage,
         "You have no video file (avi) in your project.\r\nPlease open a small video file to make screensaver"},
        {TForm1::MusicPage, "Select screensaver mode at first"},
    };
    for (const Case& c : cases) {
        messages.clear();
        form().showPage(c.page);
        form().mbuildClick();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_FALSE(program->windows().Form9->isVisible());
    }
}

// The create button checks in order and stops at the first failure: required fields, then the
// title, then the page's media.
TEST_F(Publishing, CreateRefusesMissingFieldsAndTitlesThatCannotNameASaver)
{
    start();
    TForm9& dialog = *program->windows().Form9;
    EXPECT_EQ(dialog.windowTitle(), " Distribute screensaver");
    EXPECT_TRUE(dialog.abcDirectoryEdit1->text().endsWith("Program/Output"));
    // With the title still empty, the first click fails on the required fields before the title
    // rule is reached.
    dialog.abcPicBtn6Click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Please fill all fields marked *.");

    // Each title holds a parent reference, a separator or a quote, so titleRefusal's message is
    // shown and no staging folder is made.
    for (const char* title : {"../escape", "a/b", "quote\"d"}) {
        messages.clear();
        dialog.LMDEdit4->setText(title);
        dialog.abcPicBtn6Click();
        ASSERT_EQ(messages.size(), 1) << title;
        EXPECT_TRUE(messages[0].text.startsWith("The screensaver title")) << title;
    }
    EXPECT_FALSE(QDir(dir.file("Program/temp")).exists()); // nothing was written

    messages.clear();
    dialog.LMDEdit4->setText("My Saver");
    // A valid title moves on to the media check, whose wording differs from that of the publish
    // command on the main form.
    dialog.abcPicBtn6Click(); // slide show page without slides
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "You have no pictures in your project. Please add.");
}

// One message lists every slide and music file that is missing or unreadable, while readable files
// stay out of it. Nothing is saved, staged or written to Output.
TEST_F(Publishing, CreateNamesEveryMissingOrUnreadableMediumAndWritesNothing)
{
    start();
    TForm1& f = form();
    TForm9& dialog = *program->windows().Form9;
    QImage slide(8, 8, QImage::Format_RGB32);
    slide.fill(Qt::red);
    slide.save(dir.file("a.png"));
    const QString unreadable = dir.write("locked.png", "x");
    // With no permissions left, the file cannot be opened by an ordinary user.
    QFile(unreadable).setPermissions(QFileDevice::Permissions());
    f.addSlides({dir.file("a.png"), dir.file("gone.png")});
    f.addMusic({dir.file("gone.mp3")});
    if (QFile(unreadable).open(QIODevice::ReadOnly)) // root reads every file: only the missing ones count
        f.addSlides({dir.file("gone too.png")});
    else
        f.addSlides({unreadable});
    dialog.LMDEdit1->setText("Ann");
    dialog.LMDEdit4->setText("My Saver");
    dialog.abcDirectoryEdit1->setText(dir.file("Output"));

    dialog.abcPicBtn6Click();
    ASSERT_EQ(messages.size(), 1);
    const QString& text = messages[0].text;
    EXPECT_TRUE(text.startsWith("These files of your project are missing or cannot be read:")) << text.toStdString();
    EXPECT_TRUE(text.contains(dir.file("gone.png")) && text.contains(dir.file("gone.mp3")));
    // Slides.last() is whichever file the branch above added, so this check holds both for root
    // and for an ordinary user.
    EXPECT_TRUE(text.contains(f.project().Slides.last()));
    EXPECT_FALSE(text.contains(dir.file("a.png")));
    EXPECT_TRUE(f.ProjectPath.isEmpty()); // not saved
    EXPECT_FALSE(QDir(dir.file("Program/temp")).exists());
    EXPECT_FALSE(QDir(dir.file("Output")).exists());
}

// Fixture for a slide-show package: two slides share the name sea.jpg in different folders, one
// music file is missing, and a Flash file is present that only a Flash saver should take.
class Package : public ::testing::Test {
protected:
    PackageInput input()
    {
        PackageInput in;
        in.descriptor = SaverDescriptor{"1", "Ann", "", "", "My Saver"};
        in.programFolder = dir.file("program");
        QDir().mkpath(in.programFolder);
        in.executable = dir.write("program/lumarq", "EXECUTABLE");
        in.projectFile = dir.write("show.lmq", "PROJECT");
        in.slides = {dir.write("a/sea.jpg", "SEA A"), dir.write("b/sea.jpg", "SEA B"), dir.write("hill.jpg", "HILL")};
        in.music = {dir.write("Tune.MID", "MIDI"), dir.file("missing.mp3")};
        in.swfPath = dir.write("intro.swf", "SWF");
        return in;
    }
    TempDir dir;
};

TEST_F(Package, HoldsTheSaverTheProjectTheDescriptorAndTheMediaOfItsKind)
{
    // The executable becomes "<title>.scr" next to the package folder and the project becomes
    // info.dat inside it. The missing music file is skipped rather than stopping the staging.
    const StagedPackage p = stagePackage(input());
    const QString folder = dir.file("program/temp/My Saver");
    EXPECT_EQ(TempDir::read(dir.file("program/temp/My Saver.scr")), "EXECUTABLE");
    EXPECT_EQ(TempDir::read(folder + "/info.dat"), "PROJECT");
    EXPECT_EQ(TempDir::read(folder + "/sea.jpg"), "SEA A"); // the second of the same name finds the first
    EXPECT_EQ(TempDir::read(folder + "/hill.jpg"), "HILL");
    EXPECT_EQ(TempDir::read(folder + "/Tune.MID"), "MIDI");
    EXPECT_FALSE(QFile::exists(folder + "/intro.swf")); // not a Flash saver
    EXPECT_EQ(TempDir::read(folder + "/info2.dat"), "1\r\nAnn\r\n\r\n\r\nMy Saver\r\n1\r\n1\r\n1\r\n");
    // With web site and e-mail empty, the note has 8 lines, each ending in CRLF, and it is written
    // to the program folder itself rather than under temp.
    EXPECT_EQ(TempDir::read(dir.file("program/showafterinst.txt")).count("\r\n"), 8);

    // Clean-up removes the whole temp folder, yet the note survives because it lies outside that
    // folder.
    cleanUpPackage(p);
    EXPECT_FALSE(QDir(dir.file("program/temp")).exists());
    EXPECT_TRUE(QFile::exists(dir.file("program/showafterinst.txt")));
}

TEST_F(Package, KeepsFilesItDidNotStageAndClearsALeftoverPackageFolder)
{
    // Leftovers from an earlier run: a saver file the run must keep, and a package folder holding
    // a stale file.
    dir.write("program/temp/My Saver.scr", "OLD SAVER");
    dir.write("program/temp/My Saver/stale.jpg", "STALE");
    PackageInput in = input();
    // Kind code "3" makes this a Flash saver, so the package takes the SWF and none of the slides.
    in.descriptor.kindCode = "3";
    const StagedPackage p = stagePackage(in);
    EXPECT_EQ(TempDir::read(dir.file("program/temp/My Saver.scr")), "OLD SAVER"); // never replaced
    EXPECT_FALSE(QFile::exists(dir.file("program/temp/My Saver/stale.jpg")));
    EXPECT_EQ(TempDir::read(dir.file("program/temp/My Saver/intro.swf")), "SWF");
    EXPECT_FALSE(QFile::exists(dir.file("program/temp/My Saver/sea.jpg"))); // slides only for a slide show

    // Clean-up removes only the package folder it staged and leaves the older .scr in place.
    cleanUpPackage(p);
    EXPECT_EQ(TempDir::read(dir.file("program/temp/My Saver.scr")), "OLD SAVER");
    EXPECT_FALSE(QDir(dir.file("program/temp/My Saver")).exists());
}

TEST_F(Package, AProgramFolderThatCannotHoldTheStagingFolderStopsTheRun)
{
    PackageInput in = input();
    // A plain file stands where the temp folder must go, so staging cannot make its folder and
    // throws.
    dir.write("program/temp", "a file where the staging folder should be");
    EXPECT_THROW(stagePackage(in), std::exception);
}

TEST_F(Publishing, ARunWhoseCompilerIsMissingEndsWithAWarningAndLeavesNoStagedFiles)
{
    start();
    TForm1& f = form();
    TForm9& dialog = *program->windows().Form9;
    TForm10& run = *program->windows().Form10;
    QImage slide(8, 8, QImage::Format_RGB32);
    slide.fill(Qt::red);
    slide.save(dir.file("a.png"));
    dir.write("Program/Show Saver.scr", "SAVER");
    f.addSlides({dir.file("a.png")});
    f.ProjectPath = dir.file("show.lmq");
    f.msaveClick();
    dialog.LMDEdit4->setText("My Saver");
    dialog.abcDirectoryEdit1->setText(dir.file("Output"));

    // packageInput carries the dialog's fields to the run form, and FormShow stages the package
    // before it starts the compiler. That is why progress is already 40 and the slide is staged
    // when the next checks run.
    run.setPackageInput(dialog.packageInput());
    run.FormShow();
    EXPECT_EQ(run.LMDProgress1->value(), 40);
    EXPECT_TRUE(QFile::exists(dir.file("Program/temp/My Saver/a.png")));
    EXPECT_TRUE(run.Timer1->isActive());
    // The missing compiler has ended at once; the next tick sees it.
    QCoreApplication::processEvents();
    // The tick stops the timer, shows one warning, removes the staging folder and leaves the
    // install button disabled.
    EXPECT_FALSE(platform::runHandler("Timer1Timer", [&] { run.Timer1Timer(); }));
    EXPECT_FALSE(run.Timer1->isActive());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith("The installer could not be made."));
    EXPECT_FALSE(QDir(dir.file("Program/temp")).exists());
    EXPECT_FALSE(run.abcPicBtn3->isEnabled());
}

TEST_F(Publishing, TheInstallOfferStartsTheInstallerOrShowsTheOutputFolder)
{
    using Verb = platform::ShellRequest::Verb;
    const struct {
        platform::MessageAnswer answer;
        Verb verb;
        const char* target;
    } cases[] = {
        {platform::MessageAnswer::Yes, Verb::Start, "Output/My Saver_setup.run"},
        {platform::MessageAnswer::No, Verb::Explore, "Output"},
    };
    start();
    TForm9& dialog = *program->windows().Form9;
    TForm10& run = *program->windows().Form10;
    dialog.LMDEdit4->setText("My Saver");
    dialog.abcDirectoryEdit1->setText(dir.file("Output"));
    // Only the installer file has to exist for the offer; nothing is compiled in this test.
    dir.write("Output/My Saver_setup.run", "installer");
    run.setPackageInput(dialog.packageInput());
    for (const auto& c : cases) {
        shellTargets.clear();
        shellVerbs.clear();
        messageAnswer = c.answer;
        // Yes starts the installer in the output folder, and No opens the folder itself. Each
        // answer gives exactly one shell request.
        run.abcPicBtn3vvClick();
        EXPECT_EQ(shellVerbs, QList<Verb>{c.verb});
        EXPECT_EQ(shellTargets.value(0), QUrl::fromLocalFile(dir.file(c.target)));
    }
}

TEST_F(Publishing, CreateMakesAnInstallerThatInstallsTheSaverAndUninstallsIt)
{
    start();
    TForm1& f = form();
    TForm9& dialog = *program->windows().Form9;
    TForm10& run = *program->windows().Form10;
    QDir().mkpath(dir.file("Program/InnoSetup"));
    // The real compiler at ISCC_PATH is linked into the folder under Program where the editor
    // looks for it.
    ASSERT_TRUE(QFile::link(ISCC_PATH, dir.file("Program/InnoSetup/ISCC")));
    const QByteArray saver = "SAVER EXECUTABLE";
    dir.write("Program/Show Saver.scr", saver);
    QImage slide(8, 8, QImage::Format_RGB32);
    slide.fill(Qt::red);
    QDir().mkpath(dir.file("photos"));
    slide.save(dir.file("photos/a.png"));
    const QByteArray tune = "RIFF not really";
    f.addSlides({dir.file("photos/a.png")});
    f.addMusic({dir.write("Tune.wav", tune)});
    f.ProjectPath = dir.file("show.lmq");
    f.msaveClick();
    dialog.LMDEdit1->setText("Ann");
    dialog.LMDEdit4->setText("My Saver");
    dialog.abcDirectoryEdit1->setText(dir.file("Output"));

    run.setPackageInput(dialog.packageInput());
    run.FormShow();
    // Waits up to 60 seconds for success, when the install button is enabled, or for failure, when
    // the timer stops. The first message explains a failure.
    const bool made = waitFor([&] { return run.abcPicBtn3->isEnabled() || !run.Timer1->isActive(); }, 60000);
    ASSERT_TRUE(made && run.abcPicBtn3->isEnabled()) << messages.value(0).text.toStdString();
    EXPECT_EQ(run.LMDProgress1->value(), 100);
    EXPECT_EQ(run.windowTitle(), " Successfully done.");
    EXPECT_FALSE(QDir(dir.file("Program/temp")).exists()); // staging cleaned up
    const QString installer = dir.file("Output/My Saver_setup.run");
    ASSERT_TRUE(QFile::exists(installer));

    messageAnswer = platform::MessageAnswer::No; // no install: the output folder opens instead
    run.abcPicBtn3vvClick();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().text.startsWith("Screensaver successfully distributed.\r\nDo you want install to your computer?\r\n\r\n"));
    // The result names both files the compiler made.
    const QDir output(dir.file("Output"));
    // The package file name carries a version, so it is found by pattern, and exactly one must
    // exist.
    const QStringList packages = output.entryList({"My Saver_*_amd64.deb"});
    ASSERT_EQ(packages.size(), 1);
    EXPECT_TRUE(messages.last().text.contains("\r\nMy Saver_setup.run (installs for one user)\r\n" + packages[0] +
                                              " (Debian package, for all users)\r\n\r\nRuns on Debian "))
        << messages.last().text.toStdString();
    EXPECT_EQ(messages.last().buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(shellTargets.value(0), QUrl::fromLocalFile(dir.file("Output")));
    // After the offer the progress resets to 0 and the run form hides.
    EXPECT_EQ(run.LMDProgress1->value(), 0);
    EXPECT_FALSE(run.isVisible());

    // The variables below point the installer's system, program-files, data and home folders into
    // the scratch folder, where the reads afterwards find the installed files.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LUMARQ_SYSTEM_DIR", dir.file("system"));
    env.insert("LUMARQ_PROGRAM_FILES_DIR", dir.file("programs"));
    env.insert("XDG_DATA_HOME", dir.file("data"));
    QDir().mkpath(dir.file("home"));
    env.insert("HOME", dir.file("home")); // screen-saver managers' settings stay in the scratch folder
    const auto runProgram = [&](const QString& program) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, {"/VERYSILENT"});
        EXPECT_TRUE(process.waitForFinished(60000));
        return process.exitCode();
    };
    // The installed saver must match the staged bytes exactly: the executable, the slide, the
    // music, the project as info.dat and the descriptor as info2.dat.
    ASSERT_EQ(runProgram(installer), 0);
    EXPECT_EQ(TempDir::read(dir.file("system/My Saver.scr")), saver);
    EXPECT_EQ(TempDir::read(dir.file("system/My Saver/a.png")), TempDir::read(dir.file("photos/a.png")));
    EXPECT_EQ(TempDir::read(dir.file("system/My Saver/Tune.wav")), tune);
    EXPECT_EQ(TempDir::read(dir.file("system/My Saver/info.dat")), TempDir::read(dir.file("show.lmq")));
    EXPECT_EQ(TempDir::read(dir.file("system/My Saver/info2.dat")), "1\r\nAnn\r\n\r\n\r\nMy Saver\r\n1\r\n1\r\n1\r\n");

    // The uninstaller is written under the title in the program-files folder, and running it
    // removes both the .scr and the package folder.
    ASSERT_EQ(runProgram(dir.file("programs/My Saver/unins000")), 0);
    EXPECT_FALSE(QFile::exists(dir.file("system/My Saver.scr")));
    EXPECT_FALSE(QDir(dir.file("system/My Saver")).exists());
}

} // namespace
