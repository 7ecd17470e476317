/*
 * Tests the editor's slide list lv and music list mu: adding files through a stubbed file dialog,
 * moving, deleting, clearing, dropping files, editing through the desktop shell, and saving
 * hundreds of slides. It also checks that the saver picture im and the effect preview effectimage
 * stay in step with the slide list. That includes the preview that decodes its picture off the
 * windows thread and shows only the newest click. SetUp records shell requests instead of carrying
 * them out, and each test answers the file dialogs itself.
 */
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QFrame>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>

#include "editing/Tlistform.h"
#include "platform/metafile/MetafileBuilder.h"
#include "platform/HandlerGuard.h"
#include "transitions/TransitionPicture.h"
#include "project/ProjectFile.h"
#include "editor/TForm1.h"
#include "support/EditorFixture.h"
#include "support/EventWait.h"

namespace {

class SlideAndMusicLists : public EditorFixture {
protected:
    void SetUp() override
    {
        // The base SetUp must run before start(), and the shell handler is installed only after
        // the program has started.
        EditorFixture::SetUp();
        start();
        // Returning true reports each request as handled; the request is kept in shellRequests for
        // the test to inspect.
        platform::setShellHandler([this](const platform::ShellRequest& r) {
            shellRequests << r;
            return true;
        });
    }

    // Writes a solid 32 x 24 PNG into the temp folder and returns its path; a failed save is
    // reported without ending the test.
    QString picture(const QString& name, QColor color = Qt::red)
    {
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(color);
        const QString path = dir.file(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QStringList entries(const QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    // No slides left: the saver picture is see-through and the preview blank and hidden.
    void expectNoSlidesShown()
    {
        EXPECT_EQ(form().lv->count(), 0);
        EXPECT_TRUE(form().im->transparent());
        EXPECT_TRUE(form().effectimage->picture().isNull());
        EXPECT_FALSE(form().slidePreviewPanel->property("showing").toBool());
    }

    // Runs a TForm1 handler through runHandler and returns its result, which is false when the
    // handler stopped on an error.
    bool run(void (TForm1::*handler)()) { return platform::runHandler("test", [&] { (form().*handler)(); }); }

    // A click on the slide list, or on the effect list, and the preview's picture decoded and shown.
    void previewClick(const std::function<void()>& click)
    {
        click();
        // The preview decodes asynchronously, so the helper waits up to ten seconds for
        // slidePreviewPending to clear.
        ASSERT_TRUE(waitFor([&] { return !form().slidePreviewPending(); }, 10000));
    }
    void lvClick() { previewClick([&] { form().lvClick(); }); }

    QList<platform::ShellRequest> shellRequests;
};

TEST_F(SlideAndMusicLists, AddSlidesAppendsEveryChosenFileAndShowsTheFirstOnTheSaverPicture)
{
    const QString a = picture("Sea.PNG"), b = picture("hill.png");
    platform::setFileDialogHandler([&](const platform::FileDialogRequest& request) {
        dialogs << request;
        return QStringList{a, b, a};
    });
    form().SeSkinButton7Click();
    // The dialog returns a twice, and both copies are listed, with the name's letter case as
    // chosen.
    EXPECT_EQ(entries(form().lv), (QStringList{a, b, a})); // letter case kept, repeats kept
    EXPECT_FALSE(form().im->picture().isNull());
    EXPECT_EQ(form().im->picture().pixelColor(0, 0), QColor(Qt::red));
    ASSERT_EQ(dialogs.size(), 1);
    // The first filter is the combined "All (" one, and no filter offers GIF.
    EXPECT_TRUE(dialogs[0].filters.first().startsWith("All ("));
    EXPECT_FALSE(dialogs[0].filters.join(' ').contains("gif", Qt::CaseInsensitive));
}

TEST_F(SlideAndMusicLists, MovesChangeNothingAtTheEndsOrWithoutSelection)
{
    struct Case {
        int selected;
        bool up;
        QStringList after;
        int selectedAfter;
    };
    // Row -1 means no selection. Moving row 1 up gives b, a, c with the selection following to row
    // 0; moves at either end, or with nothing selected, change nothing.
    const Case cases[] = {{0, true, {"a", "b", "c"}, 0},  {2, false, {"a", "b", "c"}, 2},
                          {-1, true, {"a", "b", "c"}, -1}, {-1, false, {"a", "b", "c"}, -1},
                          {1, true, {"b", "a", "c"}, 0},  {1, false, {"a", "c", "b"}, 2}};
    // The same table runs on both lists, each with its own up and down buttons.
    for (QListWidget* list : {form().lv, form().mu}) {
        for (const Case& c : cases) {
            list->clear();
            list->addItems({"a", "b", "c"});
            list->setCurrentRow(c.selected);
            if (list == form().lv)
                c.up ? form().SeSkinButton10Click() : form().SeSkinButton11Click();
            else
                c.up ? form().SeSkinButton35Click() : form().SeSkinButton36Click();
            EXPECT_EQ(entries(list), c.after) << list->objectName().toStdString() << " " << c.selected;
            EXPECT_EQ(list->currentRow(), c.selectedAfter);
        }
    }
}

TEST_F(SlideAndMusicLists, DeletingSlidesKeepsTheSaverPictureInStep)
{
    const QString a = picture("a.png", Qt::green), b = picture("b.png", Qt::blue);
    form().addSlides({a, b});
    form().lv->setCurrentRow(-1);
    form().SeSkinButton8Click(); // no selection: nothing
    EXPECT_EQ(form().lv->count(), 2);

    form().lv->setCurrentRow(0);
    lvClick();
    form().SeSkinButton8Click();
    EXPECT_EQ(entries(form().lv), QStringList{b});
    // Deleting leaves no row selected, so the next click on the delete button does nothing.
    EXPECT_EQ(form().lv->currentRow(), -1);
    // With one slide left, the saver picture switches to it, blue here.
    EXPECT_EQ(form().im->picture().pixelColor(0, 0), QColor(Qt::blue)); // down to one: that one

    form().SeSkinButton8Click(); // still no selection
    EXPECT_EQ(form().lv->count(), 1);
    form().lv->setCurrentRow(0);
    form().SeSkinButton8Click();
    expectNoSlidesShown();
}

TEST_F(SlideAndMusicLists, ClearSlidesEmptiesListAndPreview)
{
    form().addSlides({picture("a.png"), picture("b.png")});
    form().lv->setCurrentRow(1);
    lvClick();
    // The preview is showing before the clear, so the check below proves the clear hides it.
    EXPECT_TRUE(form().slidePreviewPanel->property("showing").toBool());
    form().SeSkinButton9Click();
    expectNoSlidesShown();
}

TEST_F(SlideAndMusicLists, PreviewClicksWalkThroughTheTransitionsInListOrder)
{
    form().addSlides({picture("a.png")});
    form().lv->setCurrentRow(0);
    lvClick();
    const int first = form().effectimage->lastEffectNumber();
    lvClick();
    // The first click previews the effect of list row 0, the second that of row 1; the player's
    // speed is 800.
    EXPECT_EQ(first, effects::effectNumberOfRow(0));
    EXPECT_EQ(form().effectimage->lastEffectNumber(), effects::effectNumberOfRow(1));
    EXPECT_EQ(form().effectimage->effectSpeed(), 800);

    // A click on "Zoom in" previews it, ticked or not; the next slide click plays the row after it.
    Tlistform& list = *program->windows().listform;
    // Clicking row 125 previews effect 70 whether or not it is ticked, and the next slide click
    // continues at row 126, effect 73.
    list.SeSkinListBox1->setCurrentRow(125);
    previewClick([&] { list.SeSkinListBox1Click(); });
    EXPECT_EQ(form().effectimage->lastEffectNumber(), 70);
    lvClick();
    EXPECT_EQ(form().effectimage->lastEffectNumber(), 73); // "Zoom left"
}

TEST_F(SlideAndMusicLists, AnEffectListClickWithoutASelectedSlideOnlyCounts)
{
    form().addSlides({picture("a.png")});
    form().lv->setCurrentRow(-1);
    Tlistform& list = *program->windows().listform;
    // The unticked row still gets clicked; with no slide selected, the click updates only the
    // counter label and draws no preview.
    list.SeSkinListBox1->item(0)->setCheckState(Qt::Unchecked);
    list.SeSkinListBox1->setCurrentRow(0);
    previewClick([&] { list.SeSkinListBox1Click(); });
    EXPECT_TRUE(form().effectimage->picture().isNull());
    EXPECT_EQ(form().effects->text(), "42 random effects selected");
}

TEST_F(SlideAndMusicLists, MetafileSlidesAreDrawnByOurPlayer)
{
    // A placeable 100 x 100 WMF filled with a red rectangle; a red centre pixel proves it was
    // drawn rather than left blank.
    const QByteArray wmf = metafiletest::WmfBuilder::placeable(QRect(0, 0, 100, 100), 96)
                               .createBrush(Qt::red)
                               .selectObject(0)
                               .rectangle(0, 0, 100, 100)
                               .finish();
    form().addSlides({dir.write("drawing.WMF", wmf)});
    EXPECT_EQ(form().im->picture().pixelColor(50, 50), QColor(Qt::red));
}

TEST_F(SlideAndMusicLists, AnUnreadablePictureStaysInTheListAndStopsTheCommand)
{
    const QString broken = dir.write("broken.jpg", "not a jpeg");
    platform::setFileDialogHandler([&](const platform::FileDialogRequest&) { return QStringList{broken}; });
    // The add command fails on the unreadable picture, yet the file stays in the list.
    EXPECT_FALSE(run(&TForm1::SeSkinButton7Click));
    EXPECT_EQ(entries(form().lv), QStringList{broken});
    form().lv->setCurrentRow(0);
    const int discarded = platform::discardedErrorCount();
    lvClick();
    // The later preview click discards exactly one error, for the unreadable picture.
    EXPECT_EQ(platform::discardedErrorCount(), discarded + 1); // the preview stopped at the picture
    EXPECT_TRUE(form().effectimage->picture().isNull());
}

TEST_F(SlideAndMusicLists, TheSlidePreviewDecodesOffTheWindowsThreadAndShowsTheNewestClick)
{
    // A photo large enough that decoding it takes a while, and a small one clicked after it.
    QImage large(6000, 4000, QImage::Format_RGB32);
    large.fill(Qt::green);
    const QString big = dir.file("big.png");
    // Quality 0 gives the PNG the strongest compression, so the file stays small while the image
    // is large.
    ASSERT_TRUE(large.save(big, "PNG", 0));
    form().addSlides({picture("small.png", Qt::blue), big});
    form().lv->setCurrentRow(1);
    form().lvClick();
    // The click returns with the large picture still being decoded.
    EXPECT_TRUE(form().slidePreviewPending()); // the click returned before the picture was decoded
    form().lv->setCurrentRow(0);
    lvClick();
    EXPECT_EQ(form().effectimage->picture().pixelColor(0, 0), QColor(Qt::blue));
    // After 50 ms of events the blue picture remains, so the older click's finished decode is
    // dropped.
    runEventsFor(50);
    EXPECT_EQ(form().effectimage->picture().pixelColor(0, 0), QColor(Qt::blue)); // the older click never shows
}

TEST_F(SlideAndMusicLists, EditSlideAsksTheDesktopToEditTheSelectedFile)
{
    const QString a = picture("a.png");
    form().addSlides({a});
    // No row selected: no shell request is made.
    form().SeSkinButton12Click(); // nothing selected
    EXPECT_TRUE(shellRequests.isEmpty());
    form().lv->setCurrentRow(0);
    form().SeSkinButton12Click();
    ASSERT_EQ(shellRequests.size(), 1);
    EXPECT_EQ(shellRequests[0].verb, platform::ShellRequest::Verb::Edit);
    // An Edit verb for the local-file URL of the selected slide.
    EXPECT_EQ(shellRequests[0].target, QUrl::fromLocalFile(a));
}

TEST_F(SlideAndMusicLists, MusicKeepsItsPathsAsChosen)
{
    platform::setFileDialogHandler([&](const platform::FileDialogRequest& request) {
        dialogs << request;
        return QStringList{"/Music/Tune.MID", "/Music/b.mp3"};
    });
    form().SeSkinButton33Click();
    EXPECT_EQ(entries(form().mu), (QStringList{"/Music/Tune.MID", "/Music/b.mp3"}));
    EXPECT_EQ(dialogs[0].title, "Add music file");
    // The music dialog offers only this one filter, and the text must match exactly.
    EXPECT_EQ(dialogs[0].filters, QStringList{"Music formats (wav, mp3, mid) (*.mid *.mp3 *.wav)"});
    form().SeSkinButton34Click(); // none selected
    EXPECT_EQ(form().mu->count(), 2);
    form().mu->setCurrentRow(0);
    form().SeSkinButton34Click();
    EXPECT_EQ(entries(form().mu), QStringList{"/Music/b.mp3"});
}

TEST_F(SlideAndMusicLists, DroppedFilesAreAppendedInTheirOrderWhenTheListTakesThem)
{
    const QString a = picture("a.png"), b = picture("b.png");
    // The four bytes are a MIDI header, so the file counts as music here.
    const QString song = dir.write("song.mid", "MThd");
    const QString text = dir.write("notes.txt", "x");
    const auto drop = [](QListWidget* list, const QStringList& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& f : files)
            urls << QUrl::fromLocalFile(f);
        data.setUrls(urls);
        // The drag-enter goes first, so the list accepts the drag before the drop arrives.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &drop);
    };
    drop(form().lv, {b, text, a, song});
    // Only the pictures are taken, in their dropped order; the text and music files are skipped.
    EXPECT_EQ(entries(form().lv), (QStringList{b, a}));
    drop(form().mu, {a, song});
    // The music list takes only the song.
    EXPECT_EQ(entries(form().mu), QStringList{song});
}

TEST_F(SlideAndMusicLists, SeveralHundredSlidesAreAcceptedAndSaved)
{
    QStringList many{picture("first.png")};
    // Only the first slide exists on disk; the 500 other paths are never read, yet all are listed
    // and saved.
    for (int i = 0; i < 500; ++i)
        many << QStringLiteral("/photos/%1.jpg").arg(i);
    form().addSlides(many);
    // dialogAnswers gives msaveClick the save path it asks for.
    dialogAnswers << dir.file("many.lmq");
    form().msaveClick();
    Project loaded;
    // complete() requires the whole project to have been read, and the slides must come back in
    // their order.
    ASSERT_TRUE(ReadProjectFile(dir.file("many.lmq"), loaded).complete());
    EXPECT_EQ(loaded.Slides, many);
}

} // namespace
