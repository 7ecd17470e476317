// The Flash page, the Flash test window and the Flash saver window, through their own handlers.
// The memo cases run anywhere; the cases that play a movie read the screen and need X.
#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>
#include <QTimer>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <optional>

#include "X11Probe.h"
#include "editing/FlashPageCommands.h"
#include "platform/HandlerGuard.h"
#include "platform/flash/FlashPlayer.h"
#include "platform/password/PasswordCheck.h"
#include "platform/password/PasswordSetting.h"
#include "platform/flash/TestSwf.h"
#include "project/MediaFacts.h"
#include "project/ProjectFile.h"
#include "project/SaverDescriptor.h"
#include "editor/TForm1.h"
#include "saver/SaverWindow.h"
#include "saver/TFormflash.h"
#include "saver/TScreenSaver.h"
#include "saver/players/FlashSaverPlayer.h"
#include "support/EditorFixture.h"
#include "support/EventWait.h"

namespace {

constexpr int kFirstFrameMs = 30000; // the web engine starts, Ruffle compiles, the first frame shows
// Bound for each later frame change once the movie already shows. At 8 frames per second a change
// needs only 125 ms.
constexpr int kChangeMs = 10000;
// The three solid frames of the test movie. Pixels read from the screen are compared with these
// through near().
const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255);

// The movie cases read pixels from the X server, so NEEDS_X11 skips them on any other platform.
bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

bool near(QRgb shown, const QColor& wanted)
{
    // Each channel may differ by at most 8. For example, (250, 3, 0) counts as red, while (240, 0,
    // 0) does not, since 255 - 240 = 15.
    return qAbs(qRed(shown) - wanted.red()) <= 8 && qAbs(qGreen(shown) - wanted.green()) <= 8 &&
           qAbs(qBlue(shown) - wanted.blue()) <= 8;
}

testswf::Movie redGreenBlue()
{
    testswf::Movie movie;
    movie.frames = {kRed, kGreen, kBlue};
    // Three frames at 8 per second make the whole movie last 375 ms, with each colour shown for
    // 125 ms.
    movie.framesPerSecond = 8;
    return movie;
}

// A plain movie of exactly `size` bytes: a tag no player knows takes up the rest.
QByteArray plainMovieOfSize(int size)
{
    testswf::Movie movie = redGreenBlue();
    // Each round adds the gap between the wanted and the measured size to the padding, then
    // rebuilds and measures again. For example, a 90-byte movie wanted at 512 bytes gets 422 more
    // padding bytes. If the rebuilt movie is still off, the next round corrects by the new gap.
    // Four rounds bound the search.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const QByteArray bytes = testswf::plain(movie);
        if (bytes.size() == size)
            return bytes;
        movie.paddingBytes.resize(movie.paddingBytes.size() + size - bytes.size());
    }
    // The case fails here, and the empty array returned lets the remaining cases still run.
    ADD_FAILURE() << "no movie of " << size << " bytes";
    return {};
}

// The version line comes from the player itself, so every expected memo is built with this same
// call rather than a fixed number.
QString version() { return QString::number(platform::FlashPlayer::flashVersion()); }

class FlashWindows : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Keeps the application running when a window such as the Flash test window closes while
        // no other window is open.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        // Keeps the password setting and other configuration inside the temporary folder. TearDown
        // unsets it after the base teardown.
        qputenv("LUMARQ_CONFIG_DIR", dir.file("config").toLocal8Bit());
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        qunsetenv("LUMARQ_CONFIG_DIR");
    }

    // Returns the full path of the written file, which is what the memo's first line and the
    // project's SwfPath are compared against.
    QString movieFile(const QString& name, const QByteArray& bytes) { return dir.write(name, bytes); }

    // Opens `path` on the Flash page as the file dialog's answer.
    void openOnPage(const QString& path)
    {
        // The answer is queued before the click because the click opens the file dialog, which
        // consumes the queued answer. An empty string stands for a cancelled dialog.
        dialogAnswers << path;
        form().SeSkinButton21Click();
    }
    QString memo() { return form().LMDMemo1->toPlainText(); }

    QRgb shownAt(QWidget& widget, QPoint point)
    {
        // The point is mapped into the top-level window's coordinates, because X reads pixels by
        // window id. A failed or empty read gives 0, which near() counts as black.
        const auto colours = x11.colours(std::uint32_t(widget.window()->winId()), {widget.mapTo(widget.window(), point)});
        return colours && !colours->isEmpty() ? colours->first() : QRgb(0);
    }
    bool waitForColour(QWidget& widget, const QColor& colour, int boundMs)
    {
        const QPoint centre = widget.rect().center();
        // Polls the centre pixel until it is near the colour or boundMs passes, and returns
        // whether the colour was seen.
        return waitFor([&] { return near(shownAt(widget, centre), colour); }, boundMs);
    }
    // Whether `colour` stays on screen for all of `ms`.
    bool holds(QWidget& widget, const QColor& colour, int ms)
    {
        const QPoint centre = widget.rect().center();
        bool held = true;
        QElapsedTimer clock;
        clock.start();
        // The first sample that differs makes held false for good and ends the wait early.
        // Otherwise the wait ends once ms have passed. The extra second keeps waitFor's own bound
        // from cutting the check short.
        waitFor([&] {
            held = held && near(shownAt(widget, centre), colour);
            return !held || clock.elapsed() >= ms;
        }, ms + 1000);
        return held;
    }

    // Reads window pixels from the X server. Its problem() text is non-empty when that cannot be
    // done.
    X11Probe x11;
};

// The if has no braces, so the skip is the one statement it guards, and the macro is used like a
// statement ending in a semicolon.
#define NEEDS_X11()                                                                                                    \
    if (!onX11())                                                                                                      \
    GTEST_SKIP() << "plays a movie: needs the xcb platform (an X server)"

// ---- the Flash page ----------------------------------------------------------------------------

TEST_F(FlashWindows, OpenBuildsTheMemoForEachCompressionWithItsSizeFramesAndVersion)
{
    start();
    form().showPage(TForm1::FlashPage);
    const QByteArray fws = testswf::plain(redGreenBlue());
    struct Case {
        const char* name;
        QByteArray bytes;
        QString kilobytes;
    };
    // The plain cases sit at and around half-kilobyte steps to pin the rounding of the size line.
    // The compressed cases leave the text empty, so their expected size is worked out below from
    // the compressed byte count.
    const Case cases[] = {
        {"512.swf", plainMovieOfSize(512), "0"},    // 0.5 rounds to the even neighbour
        {"1536.swf", plainMovieOfSize(1536), "2"},  // 1.5 rounds up to 2
        {"2560.swf", plainMovieOfSize(2560), "2"},  // 2.5 rounds down to 2
        {"3000.swf", plainMovieOfSize(3000), "3"},
        {"zlib.swf", testswf::zlibCompressed(plainMovieOfSize(4000)), ""},
        {"lzma.swf", testswf::lzmaCompressed(plainMovieOfSize(4000)), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = movieFile(c.name, c.bytes);
        // An empty expected text falls back to mediafacts::kilobytes of the bytes actually written
        // to disk.
        const QString kb = c.kilobytes.isEmpty() ? QString::number(mediafacts::kilobytes(c.bytes.size())) : c.kilobytes;
        openOnPage(path);
        // The four memo lines are joined by a bare newline. The frame count is 3 even for the zlib
        // and lzma files, so the page counts frames of compressed movies too.
        EXPECT_EQ(memo(), path + "\nFile size: " + kb + " Kb.\nFrames number: 3\nFlash version: " + version());
        EXPECT_EQ(form().project().SwfPath, path);
    }
    ASSERT_FALSE(dialogs.isEmpty());
    EXPECT_EQ(dialogs.last().title, "Open Shockwave File");
    EXPECT_EQ(dialogs.last().filters, QStringList{"Flash Shockwave File (*.swf)"});
    EXPECT_FALSE(form().prevflash->movie().size()) << "the preview is not touched by Open";
}

TEST_F(FlashWindows, DamagedMoviesShowWhatCouldBeReadAndNoFrames)
{
    start();
    const QByteArray good = testswf::plain(redGreenBlue());
    QByteArray wrongSignature = good;
    // Only the first signature byte is broken. Everything after it is the good movie.
    wrongSignature[0] = 'X';
    QByteArray lyingLength = testswf::zlibCompressed(good);
    lyingLength[4] = char(0xff); // the header claims far more than the body holds
    lyingLength[7] = char(0x7f);
    struct Case {
        const char* name;
        QByteArray bytes;
        QString frames;
    };
    // The truncated, wrong-signature and empty files must show 0 frames. The lying file is checked
    // only for its first and last lines.
    const Case cases[] = {
        {"truncated.swf", good.left(6), "0"},
        {"signature.swf", wrongSignature, "0"},
        {"lying.swf", lyingLength, ""}, // as many frames as the readable header names, or 0
        {"empty.swf", QByteArray(), "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = movieFile(c.name, c.bytes);
        openOnPage(path);
        const QString sizeLine = path + "\nFile size: " + QString::number(mediafacts::kilobytes(c.bytes.size())) + " Kb.";
        // Every damaged file still gets the path, size and version lines. Only the frame line may
        // vary.
        EXPECT_TRUE(memo().startsWith(sizeLine + "\nFrames number: ")) << memo().toStdString();
        EXPECT_TRUE(memo().endsWith("\nFlash version: " + version()));
        if (!c.frames.isEmpty())
            EXPECT_EQ(memo(), sizeLine + "\nFrames number: " + c.frames + "\nFlash version: " + version());
    }
    openOnPage(dir.file("gone.swf"));
    EXPECT_EQ(memo(), dir.file("gone.swf")) << "a file whose size cannot be read leaves the path alone";
    const QString before = memo();
    // After an empty answer the memo must stay exactly as the missing file left it.
    dialogAnswers << QString(); // cancelled
    form().SeSkinButton21Click();
    EXPECT_EQ(memo(), before);
}

TEST_F(FlashWindows, ALoadedProjectShowsTheFramesAndVersionToo)
{
    // 1536 bytes shows as 2 Kb, as in the Open test. Here the memo is filled while the project
    // named on the command line loads, not through Open.
    const QString path = movieFile("intro.swf", plainMovieOfSize(1536));
    Project project;
    project.SwfPath = path;
    WriteProjectFile(dir.file("show.lmq"), project);
    start({dir.file("show.lmq")});
    EXPECT_EQ(memo(), path + "\nFile size: 2 Kb.\nFrames number: 3\nFlash version: " + version());
}

TEST_F(FlashWindows, WithoutAMovieTheCommandsDoNothing)
{
    start();
    TForm1& f = form();
    // Play, Stop, Restart, Edit and Close all run with no movie opened. None may load the preview,
    // ask the shell, fill the memo or show the preview panel.
    f.SeSkinButton24Click();
    f.SeSkinButton25Click();
    f.SeSkinButton26Click();
    f.SeSkinButton23Click();
    f.SeSkinButton22Click();
    EXPECT_TRUE(f.prevflash->movie().isEmpty());
    EXPECT_TRUE(shellTargets.isEmpty());
    EXPECT_TRUE(memo().isEmpty());
    EXPECT_FALSE(f.flashPreviewPanel->property("showing").toBool());
}

TEST_F(FlashWindows, CloseOnAPreviewThatNeverPlayedOnlyEmptiesTheMemo)
{
    start();
    openOnPage(movieFile("a.swf", testswf::plain(redGreenBlue())));
    form().SeSkinButton22Click();
    EXPECT_TRUE(memo().isEmpty());
    EXPECT_TRUE(form().prevflash->movie().isEmpty());
    // The preview that was never started still reports playing after Close. Only the memo is
    // emptied.
    EXPECT_TRUE(form().prevflash->playing());
    form().SeSkinButton24Click(); // after Close, Play does nothing
    EXPECT_TRUE(form().prevflash->movie().isEmpty());
}

TEST_F(FlashWindows, EditOpensTheMovieInItsProgram)
{
    start();
    const QString path = movieFile("a.swf", testswf::plain(redGreenBlue()));
    openOnPage(path);
    form().SeSkinButton23Click();
    // Edit hands the file to the desktop shell exactly once, with the Open verb.
    ASSERT_EQ(shellTargets.size(), 1);
    EXPECT_EQ(shellTargets.first().toLocalFile(), path);
    EXPECT_EQ(shellVerbs.first(), platform::ShellRequest::Verb::Open);
}

TEST_F(FlashWindows, PlayStopRestartAndCloseThePreview)
{
    NEEDS_X11();
    // Without working pixel reads every colour check would fail, so the reason is printed and the
    // test stops.
    ASSERT_TRUE(x11.problem().isEmpty()) << x11.problem().toStdString();
    start();
    TForm1& f = form();
    f.showPage(TForm1::FlashPage);
    f.show();
    ASSERT_TRUE(waitFor([&] { return f.isVisible(); }, 3000));
    const QString path = movieFile("rgb.swf", testswf::plain(redGreenBlue()));
    openOnPage(path);

    f.SeSkinButton24Click(); // Play
    EXPECT_EQ(f.prevflash->movie(), path);
    EXPECT_EQ(f.prevflash->backgroundColor(), -1);
    EXPECT_TRUE(f.flashPreviewPanel->property("showing").toBool());
    // The long bound covers the first frame. Blue then needs the movie to advance two more frames
    // within kChangeMs.
    ASSERT_TRUE(waitForColour(*f.prevflash, kRed, kFirstFrameMs));
    EXPECT_TRUE(waitForColour(*f.prevflash, kBlue, kChangeMs));

    f.SeSkinButton25Click(); // Stop
    EXPECT_FALSE(f.prevflash->playing());
    // After Stop, the last shown frame is given time to settle, then sampled. That same colour
    // must stay for 800 ms, more than six frame periods of 125 ms.
    runEventsFor(300);
    const QRgb held = shownAt(*f.prevflash, f.prevflash->rect().center());
    EXPECT_TRUE(holds(*f.prevflash, QColor(held), 800));

    f.SeSkinButton26Click(); // Restart: from the first frame, playing
    EXPECT_TRUE(f.prevflash->playing());
    // Red first proves Restart went back to the first frame, and green after it proves the movie
    // plays on.
    EXPECT_TRUE(waitForColour(*f.prevflash, kRed, kChangeMs));
    EXPECT_TRUE(waitForColour(*f.prevflash, kGreen, kChangeMs));

    f.SeSkinButton22Click(); // Close: memo emptied, the movie stopped but kept
    EXPECT_TRUE(memo().isEmpty());
    EXPECT_FALSE(f.prevflash->playing());
    EXPECT_EQ(f.prevflash->movie(), path);
}

TEST_F(FlashWindows, ADamagedMovieLeavesThePreviewEmptyWithoutACrash)
{
    NEEDS_X11();
    start();
    TForm1& f = form();
    f.showPage(TForm1::FlashPage);
    f.show();
    openOnPage(movieFile("bad.swf", testswf::plain(redGreenBlue()).left(20)));
    f.SeSkinButton24Click();
    runEventsFor(3000);
    const QRgb shown = shownAt(*f.prevflash, f.prevflash->rect().center());
    // After three seconds the centre must show none of the frame colours. Restart and Stop on the
    // damaged movie must then leave the form open.
    for (const QColor& frame : {kRed, kGreen, kBlue})
        EXPECT_FALSE(near(shown, frame));
    f.SeSkinButton26Click();
    f.SeSkinButton25Click();
    EXPECT_TRUE(f.isVisible());
}

// ---- the test window --------------------------------------------------------------------------

TEST_F(FlashWindows, TheTestCommandWarnsWithoutAMovie)
{
    start();
    form().showPage(TForm1::FlashPage);
    // With the Flash page shown and no movie opened, the test command shows exactly one message
    // and never shows the test window.
    form().Previewscreensaver1Click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().text,
              "You have no shockwave file (swf) in your project.\r\nPlease open Flash Shockwave File to test screensaver");
    EXPECT_FALSE(program->windows().Formflash->isVisible());
}

TEST_F(FlashWindows, TheMouseWatchOfTheTestWindowEndsAt16PixelsNot15)
{
    start();
    TFormflash& t = *program->windows().Formflash;
    // Checks a rightward and an upward move, each of 16 pixels along one axis.
    for (const QPoint move : {QPoint(16, 0), QPoint(0, -16)}) {
        SCOPED_TRACE(move.x());
        QCursor::setPos(200, 200);
        Project project;
        project.SwfPath = dir.file("none.swf");
        t.setShow(project);
        t.show();
        t.FormShow();
        EXPECT_TRUE(t.Timer1->isActive());
        const QPoint start = QCursor::pos();
        // (move * 15) / 16 gives 15 pixels. For example, (16, 0) becomes (15, 0) and (0, -16)
        // becomes (0, -15). Each Timer1Timer call then runs one poll of the watch by hand.
        QCursor::setPos(start + (move * 15) / 16);
        t.Timer1Timer();
        EXPECT_TRUE(t.isVisible()) << "15 pixels do not end it";
        QCursor::setPos(start + move);
        t.Timer1Timer();
        EXPECT_FALSE(t.isVisible());
        EXPECT_FALSE(t.Timer1->isActive());
        EXPECT_FALSE(t.sf().playing()) << "the movie is stopped first";
    }
}

TEST_F(FlashWindows, F5PlaysTheMovieFullScreenAndAKeyEndsIt)
{
    NEEDS_X11();
    start();
    TForm1& f = form();
    f.showPage(TForm1::FlashPage);
    openOnPage(movieFile("rgb.swf", testswf::plain(redGreenBlue())));
    TFormflash& t = *program->windows().Formflash;
    bool shownRed = false;
    bool keySent = false;
    // The checks run from a queued call because Previewscreensaver1Click blocks until the test
    // window closes. The call waits for the window and red, then sends Space to end the show.
    QTimer::singleShot(0, [&] {
        shownRed = waitFor([&] { return t.isVisible(); }, 5000) && waitForColour(t, kRed, kFirstFrameMs);
        QTest::keyClick(&t, Qt::Key_Space);
        keySent = true;
    });
    f.Previewscreensaver1Click(); // returns when the test window has closed
    EXPECT_TRUE(keySent);
    EXPECT_TRUE(shownRed);
    EXPECT_FALSE(t.isVisible());
    EXPECT_FALSE(t.sf().playing());
    EXPECT_EQ(t.sf().movie(), f.project().SwfPath) << "the project's own path, not re-pointed";
}

TEST_F(FlashWindows, WithoutRestartTheMovieStopsOnItsLastFrameWithItLoops)
{
    NEEDS_X11();
    start();
    TFormflash& t = *program->windows().Formflash;
    Project project;
    project.SwfPath = movieFile("rgb.swf", testswf::plain(redGreenBlue()));
    // The same test window runs twice, first without and then with FlashRestart. Both runs use
    // quality 1 and no popup menu, which must show as "Low" and menu() false.
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "once");
        project.FlashRestart = restart;
        project.FlashQuality = 1;
        project.FlashPopupMenu = false;
        t.setShow(project);
        t.showFullScreen();
        t.FormShow();
        EXPECT_EQ(t.sf().loop(), restart);
        EXPECT_FALSE(t.sf().menu());
        EXPECT_EQ(t.sf().quality2(), "Low");
        // Blue is the last frame. Without restart it must stay for 1.5 s, twelve frame periods.
        // With restart, red must follow it.
        ASSERT_TRUE(waitForColour(t, kBlue, kFirstFrameMs));
        if (restart)
            EXPECT_TRUE(waitForColour(t, kRed, kChangeMs)) << "after the last frame comes the first";
        else
            EXPECT_TRUE(holds(t, kBlue, 1500)) << "the last frame stays";
        t.FormKeyDown();
        EXPECT_FALSE(t.isVisible());
    }
}

// ---- the saver window -------------------------------------------------------------------------

class FlashSaver : public FlashWindows {
protected:
    // The saver started with /s reads its descriptor, project and movie from this folder.
    QString saverFolder() { return dir.file("Program/Show Saver"); }

    // An installed Flash saver whose project names the movie in another folder.
    void install(const QString& exitOnMouse, const QString& exitOnKey, bool restart = true)
    {
        QDir().mkpath(saverFolder());
        testswf::writeFile(saverFolder() + "/intro.swf", testswf::plain(redGreenBlue()));
        // The sixth and seventh fields are the exit-on-mouse and exit-on-key flags. install("0",
        // "0") gives a saver that no input ends.
        writeDescriptor(saverFolder() + "/info2.dat", SaverDescriptor{"3", "", "", "", "T", exitOnMouse, exitOnKey, "1"});
        Project project;
        // The stored path points outside the saver folder. The first saver test expects the movie
        // to be taken from the saver folder under the same file name.
        project.SwfPath = "/home/ann/movies/intro.swf";
        project.FlashRestart = restart;
        WriteProjectFile(saverFolder() + "/info.dat", project);
    }
    // The cast assumes a Flash saver, which is what install() writes as the descriptor's first
    // field.
    FlashSaverPlayer& movie() { return *static_cast<FlashSaverPlayer*>(saver().player()); }
    void answerPasswordWith(std::optional<QString> answer)
    {
        platform::setScreenSaveUsePassword(true);
        saver().ScreenSaver1->passwordChecker = std::make_unique<AcceptsOnly>("right");
        // Each prompt records the focused widget and whether the movie still plays. It then moves
        // the mouse 30 pixels on each axis and runs one poll of the watch, so a nested prompt
        // would show in the count.
        saver().ScreenSaver1->askPassword = [this, answer](QWidget*) {
            ++prompts;
            focusDuringPrompt = QApplication::focusWidget();
            playingDuringPrompt = movie().control().playing();
            // The watch goes on polling while the prompt shows: it must not open a second one.
            QCursor::setPos(QCursor::pos() + QPoint(30, 30));
            saver().Timer4Timer();
            return answer;
        };
    }

    class AcceptsOnly : public platform::PasswordChecker {
    public:
        explicit AcceptsOnly(QString password) : password_(std::move(password)) {}
        bool check(const QString& typed) override { return typed == password_; }

    private:
        QString password_;
    };

    int prompts = 0;
    QPointer<QWidget> focusDuringPrompt;
    // Starts true, so a prompt that never ran makes the stopped-movie check fail.
    bool playingDuringPrompt = true;
};

TEST_F(FlashSaver, PlaysTheMovieOfTheSaverFolderAndWatchesTheMouse)
{
    install("1", "1");
    QCursor::setPos(300, 300);
    start({"/s"});
    ASSERT_TRUE(waitFor([&] { return saver().isVisible(); }, 3000));
    ASSERT_NE(saver().player(), nullptr);
    // The movie is played from the saver folder under the project's file name, not from the path
    // the project stores.
    EXPECT_EQ(movie().control().movie(), saverFolder() + QDir::separator() + "intro.swf");
    EXPECT_TRUE(movie().control().loop());
    EXPECT_TRUE(movie().panel().isVisible());
    EXPECT_EQ(movie().panel().size(), saver().size());
    ASSERT_NE(saver().Timer4, nullptr);
    EXPECT_TRUE(saver().Timer4->isActive());
    // The mouse watch polls every 20 ms.
    EXPECT_EQ(saver().Timer4->interval(), 20);
    for (const platform::FlashPlayer* control : saver().findChildren<platform::FlashPlayer*>())
        EXPECT_TRUE(control == &movie().control() || !control->isVisible()) << "only the movie shows";

    platform::setScreenSaveUsePassword(false);
    // Moves are measured from FlashStartPosition. (15, -15) is over 21 pixels in a straight line
    // yet does not end the show, so the limit is not a straight-line distance of 16. A move of 16
    // on one axis ends it and stops the movie.
    const QPoint start = saver().FlashStartPosition;
    QCursor::setPos(start + QPoint(15, -15));
    saver().Timer4Timer();
    EXPECT_TRUE(saver().isVisible()) << "15 pixels do not end it";
    QCursor::setPos(start + QPoint(16, 0));
    saver().Timer4Timer();
    EXPECT_FALSE(saver().isVisible());
    EXPECT_FALSE(movie().control().playing());
}

// The web engine takes a while to bring a movie; until then the screen is the saver's black,
// never a plain window's grey. A movie that cannot be found keeps the engine empty for good.
TEST_F(FlashSaver, TheScreenStaysBlackUntilTheMovieShows)
{
    NEEDS_X11();
    install("1", "1");
    QFile::remove(saverFolder() + "/intro.swf");
    start({"/s"});
    ASSERT_TRUE(waitFor([&] { return saver().isVisible(); }, 3000));
    // The engine counts as shown once the control's first QWidget child is visible. Only after
    // that does the screen need to stay black for 2 s.
    const auto engineShown = [&] {
        const QWidget* engine = movie().control().findChild<QWidget*>();
        return engine && engine->isVisible();
    };
    ASSERT_TRUE(waitFor(engineShown, kFirstFrameMs));
    EXPECT_TRUE(holds(saver(), Qt::black, 2000));
}

TEST_F(FlashSaver, ARefusedCloseKeepsTheMovieStoppedAndTheMovieNeverHasTheKeyboard)
{
    install("1", "1");
    start({"/s"});
    ASSERT_TRUE(waitFor([&] { return saver().isVisible(); }, 3000));
    answerPasswordWith(QStringLiteral("wrong"));
    // 40 pixels to the right is past the 16-pixel limit, so one poll asks for the password.
    QCursor::setPos(saver().FlashStartPosition + QPoint(40, 0));
    saver().Timer4Timer();
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(saver().isVisible());
    EXPECT_FALSE(playingDuringPrompt) << "the movie stops before the prompt";
    if (focusDuringPrompt)
        EXPECT_FALSE(saver().player() && movie().control().isAncestorOf(focusDuringPrompt));
    EXPECT_FALSE(movie().control().playing());
    EXPECT_TRUE(saver().Timer4->isActive()) << "the watch keeps running";
    // A second poll without a further move by the test must not prompt again.
    saver().Timer4Timer();
    EXPECT_EQ(prompts, 1) << "it asks again only when the mouse moves on";

    answerPasswordWith(QStringLiteral("right"));
    saver().FormKeyDown(); // a key asks too
    EXPECT_EQ(prompts, 2);
    EXPECT_FALSE(saver().isVisible());
}

TEST_F(FlashSaver, NoInputEndsItWhenTheFlagsSayNoNorInAPreview)
{
    install("0", "0");
    start({"/s"});
    platform::setScreenSaveUsePassword(false);
    // A (100, 100) move and a key would each end a saver whose flags are 1. With both flags 0, the
    // saver stays visible and the movie keeps playing.
    QCursor::setPos(saver().FlashStartPosition + QPoint(100, 100));
    saver().Timer4Timer();
    saver().FormKeyDown();
    EXPECT_TRUE(saver().isVisible());
    EXPECT_TRUE(movie().control().playing());
}

TEST_F(FlashSaver, TheProjectsOptionsApplyAndActivationLaysTheMovieOutAgain)
{
    // With restart off the control does not loop. The menu being on and the quality reading "High"
    // come from the project's defaults, since install sets only the path and the restart flag.
    install("1", "1", /*restart=*/false);
    start({"/s"});
    ASSERT_TRUE(waitFor([&] { return saver().isVisible(); }, 3000));
    EXPECT_FALSE(movie().control().loop());
    EXPECT_TRUE(movie().control().menu());
    EXPECT_EQ(movie().control().quality2(), "High");
    // The panel is hidden and shrunk first. The activation handler, run through runHandler, must
    // then show it again at the saver's full size.
    movie().panel().hide();
    movie().panel().resize(10, 10);
    platform::runHandler("FormActivate", [&] { movie().windowActivated(); });
    EXPECT_TRUE(movie().panel().isVisible());
    EXPECT_EQ(movie().panel().size(), saver().size());
}

TEST_F(FlashSaver, PlaysInsideThePreviewHostFollowingItsSizeAndEndingWithIt)
{
    NEEDS_X11();
    install("1", "1");
    // The host is a plain top-level widget, and its native window id is passed after /p.
    auto* host = new QWidget;
    host->resize(320, 200);
    host->show();
    ASSERT_TRUE(waitFor([&] { return host->isVisible(); }, 2000));
    start({"/p", QString::number(host->winId())});
    SaverWindow& f = saver();
    // The saver first takes the host's 320x200 size and the panel follows it. Resizing the host to
    // 400x300 later must carry through to both the panel and the control.
    ASSERT_TRUE(waitFor([&] { return f.size() == QSize(320, 200); }, 3000));
    EXPECT_TRUE(waitFor([&] { return movie().panel().size() == QSize(320, 200); }, 3000));
    QCursor::setPos(f.FlashStartPosition + QPoint(50, 50));
    f.Timer4Timer();
    EXPECT_TRUE(f.isVisible()) << "no input ends a preview";
    host->resize(400, 300);
    EXPECT_TRUE(waitFor([&] { return movie().panel().size() == QSize(400, 300); }, 3000));
    EXPECT_TRUE(waitFor([&] { return movie().control().size() == QSize(400, 300); }, 3000));
    // (200, 150) is the centre of the resized 400x300 host. Any of the three frame colours there
    // shows that the movie plays inside it.
    const auto shown = [&] { return shownAt(f, QPoint(200, 150)); };
    EXPECT_TRUE(waitFor([&] { return near(shown(), kRed) || near(shown(), kGreen) || near(shown(), kBlue); },
                        kFirstFrameMs));
    runEventsFor(500);
    ASSERT_NE(f.windowHandle(), nullptr);
    EXPECT_NE(f.windowHandle()->parent(), nullptr) << "the saver stays inside the host once the movie shows";
    // Destroying the host must end the preview window within three seconds.
    delete host;
    EXPECT_TRUE(waitFor([&] { return !f.isVisible(); }, 3000));
}

} // namespace
