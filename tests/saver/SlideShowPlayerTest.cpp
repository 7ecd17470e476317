/*
 * Tests the editor's test window (TForm2), which plays the editor's project as a slide show driven
 * by a timer. The fixture starts the editor with three one-colour slides and replaces the show's
 * random choice with a queue of draws. openTestWindow hands the project and current picture to the
 * window and shows it, and tick runs one slide tick by hand, reading the colour shown. Further
 * cases cover the transition list, the colour and interval settings, slides and music that fail to
 * load, the input that ends the window, and the editor's test command that opens it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>

#include "editing/Tlistform.h"
#include "editor/ColorComboBox.h"
#include "editor/ShowOptionsGroup.h"
#include "platform/HandlerGuard.h"
#include "editor/SpinEdit.h"
#include "transitions/TransitionPicture.h"
#include "platform/media/MediaPlayer.h"
#include "editor/TForm1.h"
#include "music/MusicPlaylist.h"
#include "saver/TForm2.h"
#include "saver/players/SlideShowPlayer.h"
#include "support/EditorFixture.h"
#include "support/EventWait.h"
#include "support/ToolMedia.h"

namespace {

// The slide tick driven by hand, with the test window open (not modal).
class SlideShowPlayer : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        start();
        form().addSlides({slide("a.png", Qt::red), slide("b.png", Qt::green), slide("c.png", Qt::blue)});
        // Draws are taken from the front of the queue, modulo n; once the queue is empty every
        // choice is 0, so the show is deterministic.
        testWindow().slideShow().randomIndex = [this](int n) { return draws.isEmpty() ? 0 : draws.takeFirst() % n; };
    }

    QString slide(const QString& name, QColor color)
    {
        // One colour across the whole picture lets pixel (0, 0) of the shown picture identify the
        // slide.
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(color);
        image.save(dir.file(name), "PNG");
        return dir.file(name);
    }

    TForm2& testWindow() { return *program->windows().Form2; }

    // The test window with the editor's project, as the test command opens it (not modal).
    void openTestWindow()
    {
        testWindow().setShow(form().project(), form().im->picture());
        testWindow().FormShow();
        testWindow().show();
    }

    // The colour of the slide the test window shows after one tick.
    QColor tick()
    {
        // The handler runs inside runHandler, whose result is ignored here; the test reads what
        // ended up on screen.
        platform::runHandler("slideTimerTimer", [&] { testWindow().slideTimerTimer(); });
        return testWindow().im2->picture().pixelColor(0, 0);
    }

    TransitionPicture& im2() { return *program->windows().Form2->im2; }
    Tlistform& effectList() { return *program->windows().listform; }

    QList<int> draws; // the random numbers the tick will draw
};

TEST_F(SlideShowPlayer, InOrderTheSecondSlideComesFirstThenListOrder)
{
    openTestWindow();
    // With three slides, the order after the starting picture is green, blue, red, then green
    // again.
    EXPECT_EQ(tick(), QColor(Qt::green));
    EXPECT_EQ(tick(), QColor(Qt::blue));
    EXPECT_EQ(tick(), QColor(Qt::red));
    EXPECT_EQ(tick(), QColor(Qt::green));
}

// Phone and web pictures as heif-enc and ffmpeg write them are slides like any other.
TEST_F(SlideShowPlayer, HeicAvifAndWebpPicturesAreShown)
{
    const auto made = [this](const char* name, QColor color) {
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(color);
        // An empty path means the picture could not be written in that format, and the test
        // reports which file failed.
        const QString path = toolmedia::pictureFile(dir.path(), QString::fromUtf8(name), image);
        EXPECT_FALSE(path.isEmpty()) << name;
        return path;
    };
    form().SeSkinButton9Click();
    form().addSlides({made("a.heic", Qt::red), made("b.avif", Qt::green), made("c.webp", Qt::blue)});
    // The count of 3 right after adding three files shows that SeSkinButton9Click left the list
    // empty.
    ASSERT_EQ(form().lv->count(), 3);
    openTestWindow();
    // Lossy formats shift the colour, so each channel may differ by less than 40.
    const auto near = [](QColor shown, QColor expected) {
        return std::abs(shown.red() - expected.red()) < 40 && std::abs(shown.green() - expected.green()) < 40
               && std::abs(shown.blue() - expected.blue()) < 40;
    };
    EXPECT_TRUE(near(tick(), Qt::green));
    EXPECT_TRUE(near(tick(), Qt::blue));
    EXPECT_TRUE(near(tick(), Qt::red));
}

TEST_F(SlideShowPlayer, RandomNeverShowsTheSameSlideTwiceInARow)
{
    form().SeSkinButton9Click();
    form().addSlides({slide("a.png", Qt::red), slide("b.png", Qt::green)});
    // RadioGroup1 = 1 selects random order, and a real generator replaces the fixture's fixed
    // draws.
    form().RadioGroup1 = 1;
    testWindow().slideShow().randomIndex = [](int n) { return int(QRandomGenerator::global()->bounded(n)); };
    openTestWindow();
    QColor previous = tick();
    for (int i = 0; i < 6; ++i) {
        const QColor shown = tick();
        // With two slides, never repeating the one before means the slides alternate.
        EXPECT_NE(shown, previous);
        previous = shown;
        EXPECT_EQ(im2().lastEffectNumber(), 95); // "Cover center vertical out" in the test window
    }
}

// The editor's show choices reach the test window: shuffled, ten slides show ten different
// slides before any shows again.
TEST_F(SlideShowPlayer, TheTestWindowShufflesWhenTheEditorSaysSo)
{
    form().SeSkinButton9Click();
    QStringList slides;
    for (int i = 0; i < 10; ++i)
        slides << slide(QStringLiteral("s%1.png").arg(i), QColor::fromHsv(i * 36, 255, 255));
    form().addSlides(slides);
    // The combo box's index follows the ShowOrder values.
    form().showOptions->order->setCurrentIndex(int(ShowOrder::Shuffle));
    testWindow().slideShow().randomIndex = slideshow::uniformRandom;
    openTestWindow();
    QSet<QRgb> round;
    for (int i = 0; i < 10; ++i)
        round.insert(tick().rgb());
    EXPECT_EQ(round.size(), 10);
}

TEST_F(SlideShowPlayer, TheTicksChooseTheTransition)
{
    struct Case {
        std::vector<int> ticked;
        std::vector<int> expectedEffects;
    };
    const Case cases[] = {
        {{}, {130, 130, 130}},             // nothing ticked: "None"
        {{30}, {133, 133, 133}},           // only "Fade through black"
        {{0, 125}, {7, 70, 7}},            // draws 0, 1, 0 from the two ticked rows
    };
    for (const Case& c : cases) {
        effects::Selection selection;
        // The selection's bits are the rows of the effect list; an empty selection ticks nothing.
        for (int row : c.ticked)
            selection.set(static_cast<size_t>(row));
        effectList().setSelection(selection);
        // The draws are reset for each case because each case opens a fresh window that consumes
        // them from the start.
        draws = {0, 0, 1, 0};
        openTestWindow();
        for (int expected : c.expectedEffects) {
            tick();
            EXPECT_EQ(im2().lastEffectNumber(), expected);
        }
        // Closing the window lets the next case open it afresh with its own selection.
        program->windows().Form2->close();
    }
}

TEST_F(SlideShowPlayer, TheTestWindowTakesColourAndIntervalFromTheProject)
{
    // Worked example: "250" in Edit1 becomes a timer interval of 2500 ms. "clYellow" becomes the
    // transition picture's colour.
    form().Edit1->setText("250");
    form().bsSkinColorComboBox1->setText("clYellow");
    openTestWindow();
    tick();
    EXPECT_EQ(testWindow().slideTimer->interval(), 2500);
    EXPECT_EQ(im2().color(), QColor(Qt::yellow));
}

TEST_F(SlideShowPlayer, ASlideThatCannotBeLoadedIsSkippedAndTheShowGoesOn)
{
    form().SeSkinButton9Click();
    // dir.write returns the path of the file, so the broken file sits between two good slides.
    form().addSlides({slide("a.png", Qt::red), dir.write("broken.png", "not a picture"), slide("c.png", Qt::blue)});
    openTestWindow();
    EXPECT_EQ(tick(), QColor(Qt::red)); // index 1 fails: the picture on screen stays
    // The index still moves on to 1, so the next tick goes on to index 2, the blue slide.
    EXPECT_EQ(testWindow().slideShow().slideIndex(), 1);
    EXPECT_EQ(tick(), QColor(Qt::blue));
}

TEST_F(SlideShowPlayer, TheEditorsSlideTickPlaysNothing)
{
    const QImage shown = form().im->picture();
    // A 1 ms interval makes the editor's timer fire many times during the wait below.
    form().Timer1->start(1);
    runEventsFor(50); // the editor's slide timer runs out many times
    EXPECT_EQ(form().im->picture(), shown);
    EXPECT_TRUE(im2().picture().isNull());
}

TEST_F(SlideShowPlayer, AMusicFileThatCannotBeOpenedEndsTheMusicAndTheSlidesPlayOn)
{
    form().addMusic({dir.write("noise.wav", "not a wave file")});
    openTestWindow();
    TForm2& test = *program->windows().Form2;
    // The failed music leaves the window's Timer1 stopped, yet the slide tick still goes from the
    // starting picture to green.
    EXPECT_TRUE(test.music().hasFailed());
    EXPECT_FALSE(test.Timer1->isActive());
    EXPECT_EQ(tick(), QColor(Qt::green));
}

TEST_F(SlideShowPlayer, TheTestWindowEndsOnAMoveOfMoreThanTwoPixelsAClickOrAKey)
{
    TForm2& test = *program->windows().Form2;
    openTestWindow();
    const QPoint start = QCursor::pos();
    test.im2MouseMove(start + QPoint(2, -2));
    test.im2MouseMove(start + QPoint(4, 0)); // 2 pixels from the previous event: a slow drift
    EXPECT_TRUE(test.isVisible());
    // This move is 3 pixels from the previous one, over the limit, so the window closes.
    test.im2MouseMove(start + QPoint(7, 0));
    EXPECT_FALSE(test.isVisible());

    openTestWindow();
    test.im2MouseDown();
    EXPECT_FALSE(test.isVisible());

    openTestWindow();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(&test, &key);
    EXPECT_FALSE(test.isVisible());
    // Ending by a key also stops Timer1.
    EXPECT_FALSE(test.Timer1->isActive());
}

TEST_F(SlideShowPlayer, TheTestCommandChecksThePageAndOpensTheTestWindow)
{
    struct Case {
        int page;
        const char* message;
    };
    form().SeSkinButton9Click();
    // Each page without the content it needs gives exactly one warning with an Ok button; the
    // music page asks for a mode instead.
    const Case cases[] = {
        {TForm1::SlideShowPage, "You have no slides in your project.\r\nPlease add pictures/photos to test screensaver"},
        {TForm1::Scene3DPage, "You have no textures in your project.\r\nPlease add pictures/photos to test screensaver"},
        {TForm1::FlashPage,
         "You have no shockwave file (swf) in your project.\r\nPlease open Flash Shockwave File to test screensaver"},
        {TForm1::VideoPage, "You have no video file in your project.\r\nPlease open a small video file to test screensaver"},
        {TForm1::MusicPage, "Select screensaver mode at first"},
    };
    for (const Case& c : cases) {
        messages.clear();
        form().showPage(c.page);
        form().Previewscreensaver1Click();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(messages[0].type, platform::MessageType::Warning);
        EXPECT_EQ(messages[0].buttons, platform::MessageButtons::Ok);
    }

    messages.clear();
    form().addSlides({slide("a.png", Qt::red), slide("b.png", Qt::green)});
    form().showPage(TForm1::SlideShowPage);
    // Timer1 is stopped first so that its running state afterwards shows the command started it
    // again.
    form().Timer1->stop();
    bool sawWindow = false;
    // Previewscreensaver1Click blocks until the window closes, so this timer fires inside it, 50
    // ms later, to record that the window is visible and then close it with Escape.
    QTimer::singleShot(50, [&] {
        sawWindow = program->windows().Form2->isVisible();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(program->windows().Form2, &key);
    });
    form().Previewscreensaver1Click(); // returns when the test window has closed
    EXPECT_TRUE(sawWindow);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(form().Timer1->isActive());
    // After the run the editor's timer runs again while its picture stays disabled.
    EXPECT_FALSE(form().im->isEnabled());
}

} // namespace
