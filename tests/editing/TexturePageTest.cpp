/*
 * Tests the editor's 3D-scene texture page: the picture list `textu`, its add, move, delete, clear
 * and edit buttons, the preview panel, drag and drop, and the test command that prepares textures
 * and runs the 3D engine. The fixture points LUMARQ_ENGINE_DIR at `engine` under the test folder,
 * starts the program and shows the Scene3D page. Helpers write solid-colour PNGs, read the list
 * rows, fill and select rows, and click a row, then wait for its preview. Tests check the dialogs,
 * messages and desktop requests that EditorFixture records.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

#include "platform/HandlerGuard.h"
#include "editor/SpinEdit.h"
#include "editor/TForm1.h"
#include "scene3d/EngineLaunch.h"
#include "scene3d/TResForm.h"
#include "support/EditorFixture.h"
#include "support/EventWait.h"

namespace {

class TexturePage : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The variable is set before start(), so it is already in place when the program starts.
        // The missing-engine test then looks in dir/engine for temp_photos, 3dtemp.dat and
        // profiles.
        qputenv("LUMARQ_ENGINE_DIR", dir.file("engine").toUtf8());
        start();
        form().showPage(TForm1::Scene3DPage);
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        // Unset after the base teardown so the folder of one test does not carry into the next
        // test in the same process.
        qunsetenv("LUMARQ_ENGINE_DIR");
    }

    // Writes a 64 x 48 PNG of one colour into the test folder and returns its path. EXPECT is used
    // rather than ASSERT because gtest's ASSERT only works in functions returning void.
    QString picture(const QString& name, QColor colour = Qt::red)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.file(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QStringList rows() const
    {
        QStringList texts;
        // Reads the item texts top to bottom, so duplicates and their order show as they are.
        for (int i = 0; i < program->windows().Form1->textu->count(); ++i)
            texts << program->windows().Form1->textu->item(i)->text();
        return texts;
    }

    void fill(const QStringList& paths, int selected)
    {
        form().addTextures(paths);
        // A row of -1 leaves nothing selected, which the move and delete cases rely on.
        form().textu->setCurrentRow(selected);
    }

    void click()
    {
        form().textuClick();
        // The click handler can return while the preview is still loading, so this waits up to 10
        // s for it to finish before any check of the preview.
        ASSERT_TRUE(waitFor([&] { return !form().texturePreviewPending(); }, 10000));
    }

    bool previewShowing() { return form().SeSkinPanel4->property("showing").toBool(); }
    bool previewEmpty() { return form().Image5->pixmap().isNull(); }
    TResForm& resForm() { return *program->windows().ResForm; }
};

} // namespace

// Index 16 is the last of the 17 scenes. Index 11 is the random entry, so scene indexes past it
// are not in alphabetical order.
TEST_F(TexturePage, AFreshWindowShowsTheDefaults)
{
    EXPECT_TRUE(form().SeSkinCheckBox1->isChecked());
    EXPECT_EQ(form().SeSkinComboBox1->currentIndex(), 0);
    EXPECT_EQ(form().bsSkinSpinEdit1->text(), "30");
    EXPECT_EQ(form().bsSkinComboBox2->currentText(), "Prestidigitation");
    EXPECT_EQ(form().bsSkinComboBox2->count(), 17);
    EXPECT_EQ(form().bsSkinComboBox2->itemText(16), "CUSTOM SCENE");
    EXPECT_EQ(form().bsSkinComboBox2->itemText(10), "Magic glass");
    EXPECT_EQ(form().bsSkinComboBox2->itemText(11), "~Random scene");
    EXPECT_EQ(form().textu->count(), 0);
    EXPECT_FALSE(previewShowing());
}

TEST_F(TexturePage, AddPictureAppendsTheChosenFilesAsTheyAreNamed)
{
    const QString a = picture("Sunset.PNG"), b = picture("hill.png");
    fill({b}, 0);
    platform::setFileDialogHandler([&](const platform::FileDialogRequest& request) {
        dialogs << request;
        return QStringList{a, b};
    });
    // SeSkinButton20 is the add command: one multi-select dialog, then the chosen paths go after
    // the existing row and the selection stays on row 0.
    form().SeSkinButton20Click();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].title, "Add photo or picture");
    EXPECT_EQ(dialogs[0].kind, platform::FileDialogRequest::Kind::OpenMany);
    // Letter case names another file on this system: the path stays as chosen; duplicates are fine.
    EXPECT_EQ(rows(), (QStringList{b, a, b}));
    EXPECT_EQ(form().textu->currentRow(), 0);

    // An empty list from the dialog means it was cancelled, and the three rows stay.
    platform::setFileDialogHandler([](const platform::FileDialogRequest&) { return QStringList(); });
    form().SeSkinButton20Click(); // cancelled
    EXPECT_EQ(rows().size(), 3);
}

TEST_F(TexturePage, MovesSwapWithTheNeighbourAndStopAtTheEnds)
{
    // selected row, up (else down), rows after, selection after
    const struct { int selected; bool up; QStringList after; int selectedAfter; } cases[] = {
        {1, true, {"b", "a", "c"}, 0},  {0, true, {"a", "b", "c"}, 0},   {2, false, {"a", "b", "c"}, 2},
        {1, false, {"a", "c", "b"}, 2}, {-1, true, {"a", "b", "c"}, -1}, {-1, false, {"a", "b", "c"}, -1},
    };
    // Each case first empties the list with the clear button (18), then fills a, b, c. Button 17
    // moves up and 16 moves down. For example, row 1 up gives b, a, c with row 0 selected, row 0
    // up changes nothing, and no selection moves nothing. The rows need not be real files.
    for (const auto& c : cases) {
        form().SeSkinButton18Click();
        fill({"a", "b", "c"}, c.selected);
        c.up ? form().SeSkinButton17Click() : form().SeSkinButton16Click();
        EXPECT_EQ(rows(), c.after) << c.selected << c.up;
        EXPECT_EQ(form().textu->currentRow(), c.selectedAfter) << c.selected << c.up;
    }
}

TEST_F(TexturePage, TheRowClickedShowsInThePreviewAndAnUnreadableOneChangesNothing)
{
    const QString red = picture("red.png", Qt::red);
    // The second row is a text file with a .png name, so it cannot be read as a picture.
    fill({red, dir.write("broken.png", "no picture")}, 0);
    click();
    EXPECT_TRUE(previewShowing());
    ASSERT_FALSE(previewEmpty());
    EXPECT_EQ(form().Image5->pixmap().toImage().pixel(5, 5), qRgb(255, 0, 0));
    // The preview image keeps this fixed place and size whatever the picture's size, here a 64 x
    // 48 one.
    EXPECT_EQ(form().Image5->geometry(), QRect(13, 6, 248, 163));

    const int discarded = platform::discardedErrorCount();
    form().textu->setCurrentRow(1);
    click();
    // The unreadable row adds exactly one discarded error and leaves the red picture in the
    // preview and both rows in the list.
    EXPECT_EQ(platform::discardedErrorCount(), discarded + 1);
    EXPECT_TRUE(previewShowing());
    EXPECT_EQ(form().Image5->pixmap().toImage().pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(rows().size(), 2);
}

TEST_F(TexturePage, DeletingTheLastRowOrClearingBlanksThePreview)
{
    const QString red = picture("red.png");
    fill({red, "b"}, 0);
    click();
    form().textu->setCurrentRow(-1);
    // SeSkinButton19 is delete. It needs a selected row.
    form().SeSkinButton19Click(); // nothing selected: nothing deleted
    EXPECT_EQ(rows(), (QStringList{red, "b"}));
    form().textu->setCurrentRow(0);
    form().SeSkinButton19Click(); // rows left: the preview keeps the deleted picture
    EXPECT_EQ(rows(), QStringList{"b"});
    EXPECT_TRUE(previewShowing());
    form().textu->setCurrentRow(0);
    // Only when the last row goes does the preview panel hide and lose its picture.
    form().SeSkinButton19Click();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(previewShowing());
    EXPECT_TRUE(previewEmpty());

    fill({red}, 0);
    click();
    // The clear button blanks the preview in the same way as deleting the last row.
    form().SeSkinButton18Click();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(previewShowing());
    EXPECT_TRUE(previewEmpty());
}

TEST_F(TexturePage, EditPictureAsksTheDesktopToEditTheSelectedFile)
{
    const QString red = picture("red.png");
    // With no rows the edit button sends nothing to the desktop.
    form().SeSkinButton15Click(); // an empty list: nothing
    EXPECT_TRUE(shellVerbs.isEmpty());
    fill({red}, 0);
    form().SeSkinButton15Click();
    ASSERT_EQ(shellVerbs.size(), 1);
    EXPECT_EQ(shellVerbs[0], platform::ShellRequest::Verb::Edit);
    // The desktop is asked to Edit the file, not Open it. The video page's edit command uses Open.
    EXPECT_EQ(shellTargets[0].toLocalFile(), red);
}

TEST_F(TexturePage, TheTestMenuItemWithoutTexturesWarns)
{
    form().showPage(TForm1::SlideShowPage);
    // Starting from the slideshow page, the test item switches to the Scene3D page before warning,
    // and the test window stays hidden.
    form().CustomItem7Click();
    EXPECT_EQ(form().activePage(), TForm1::Scene3DPage);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "You have no textures in your project.\r\nPlease add pictures/photos to test screensaver");
    EXPECT_FALSE(resForm().isVisible());
}

// The program folder of this test holds no engine: the textures and run settings are made,
// then a warning names the engine that could not start and the test window closes.
TEST_F(TexturePage, AMissingEngineEndsTheTestWithAWarning)
{
    fill({picture("a.png", Qt::red), picture("b.png", Qt::blue), picture("c.png", Qt::green)}, 0);
    form().bsSkinSpinEdit1->setText("45");
    form().Previewscreensaver1Click();
    EXPECT_FALSE(resForm().isVisible());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith("The 3D engine could not be started")) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("3dcore"));
    // Each picture adds 100 / 3 = 33, so three pictures give 99 rather than 100.
    EXPECT_EQ(resForm().progress->value(), 99); // 33 for each of three
    EXPECT_EQ(resForm().windowTitle(), "Prepare textures...");
    const QString engine = dir.file("engine");
    for (int n : {1, 2, 3})
        EXPECT_EQ(QImage(QStringLiteral("%1/temp_photos/%2.jpg").arg(engine).arg(n)).size(), QSize(512, 512));
    const QList<QByteArray> lines = TempDir::read(engine + "/3dtemp.dat").split('\n');
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[4], "45\r");
    EXPECT_EQ(lines[6], "3\r");
    EXPECT_TRUE(QFileInfo(engine + "/profiles").isDir());
}

// An engine that starts but never shows its window: the wait ends at its bound.
TEST_F(TexturePage, AnEngineThatNeverShowsIsStoppedAtTheBound)
{
    ASSERT_TRUE(QDir().mkpath(dir.file("Program")));
    // A script named 3dcore that only sleeps for 60 seconds and never opens a window, made
    // executable so it can be run.
    const QString engine = dir.write("Program/3dcore", "#!/bin/sh\nexec sleep 60\n");
    QFile::setPermissions(engine, QFile::permissions(engine) | QFileDevice::ExeOwner);
    fill({picture("a.png")}, 0);
    // A 2000 ms bound shows in the message as "2 seconds". The 15 s check shows the click came
    // back long before the script's 60 s sleep would end.
    resForm().engine().setWaitBound(2000);
    QElapsedTimer clock;
    clock.start();
    form().Previewscreensaver1Click();
    EXPECT_LT(clock.elapsed(), 15000);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "The 3D engine did not show the scene within 2 seconds and was stopped.");
    EXPECT_FALSE(resForm().isVisible());
}

TEST_F(TexturePage, APictureThatCannotBePreparedIsNamedInTheTestWindow)
{
    fill({picture("a.png"), dir.write("broken.png", "no picture")}, 0);
    // The test command does not return while the test window is open. So the checks run from a
    // zero-delay timer fired during the click, and that timer closes the window.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(waitFor([&] { return !resForm().lastProblem().isEmpty(); }, 10000));
        EXPECT_TRUE(resForm().Label2->text().contains("broken.png"));
        // The good picture gives one share of two, 50. The broken one is named in Label2 and stops
        // preparation before 3dtemp.dat is written.
        EXPECT_EQ(resForm().progress->value(), 50);
        EXPECT_TRUE(resForm().isVisible()); // open until the user closes it
        resForm().close();
    });
    form().Previewscreensaver1Click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.file("engine/3dtemp.dat")));
}

TEST_F(TexturePage, DroppedPicturesAreAppendedAndOtherFilesRefused)
{
    const QString a = picture("a.png"), b = picture("b.png");
    const QString song = dir.write("song.mid", "MThd");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(song), QUrl::fromLocalFile(b)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drag-enter event goes first, to the list's viewport. Only the PNGs are appended, in drop
    // order, and the MIDI file between them is skipped.
    QCoreApplication::sendEvent(form().textu->viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form().textu->viewport(), &drop);
    EXPECT_EQ(rows(), (QStringList{a, b}));
}
