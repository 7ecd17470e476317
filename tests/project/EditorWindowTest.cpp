/*
 * Drives the editor window TForm1 through EditorFixture. start() launches the program, optionally
 * with command-line arguments. dialogAnswers is a queue of file paths handed to file dialogs, and
 * dialogs, messages and shellTargets record what the program asked for. Tests check the fixed
 * layout and the menus, page switching, and how controls map to the Project that project() reads
 * and applyProject() sets. They also cover the save, new and open round trip, failure handling,
 * spin-edit stepping, and the saver window started with "/s". Most tests compare whole Project
 * values, so any control that stops feeding its field shows up as a difference.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "editing/Tlistform.h"
#include "editor/ColorComboBox.h"
#include "editor/ShowOptionsGroup.h"
#include "platform/HandlerGuard.h"
#include "editor/SpinEdit.h"
#include "transitions/TransitionPicture.h"
#include "project/ProjectFile.h"
#include "editor/TForm1.h"
#include "project/WindowTitle.h"
#include "saver/SaverWindow.h"
#include "saver/TForm2.h"
#include "support/EditorFixture.h"

namespace {

using EditorWindow = EditorFixture;

// Flattens a menu depth first into "Parent > Child" paths, with "-" for each separator, so the
// entire menu tree compares as one list.
QStringList menuTexts(const QMenu* menu, const QString& prefix = {})
{
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            texts << prefix + "-";
            continue;
        }
        texts << prefix + action->text();
        if (action->menu())
            texts << menuTexts(action->menu(), prefix + action->text() + " > ");
    }
    return texts;
}

TEST_F(EditorWindow, OpensUntitledAtItsFixedSizeOnTheSlideShowPage)
{
    start();
    TForm1& f = form();
    EXPECT_EQ(f.windowTitle(), " Untitled - Lumarq");
    // The slide-show page is taller than the other pages so its show options fit. The other pages
    // return to 607 x 409, as checked below.
    EXPECT_EQ(f.size(), QSize(607, 503)) << "the slide-show page reaches down for its show options";
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_EQ(f.activePage(), TForm1::SlideShowPage);
    EXPECT_EQ(f.effects->text(), "Best random effects selected");
    EXPECT_EQ(f.project().EffectSelection, effects::defaultSelection());
    // A freshly opened editor must equal a default Project in every field.
    EXPECT_EQ(f.project(), Project()); // every field at its default
    EXPECT_EQ(f.SeSkinComboBox1->count(), 29);
    EXPECT_EQ(f.bsSkinComboBox2->itemText(16), "CUSTOM SCENE");
    EXPECT_EQ(f.effectimage->size(), QSize(248, 163));
}

TEST_F(EditorWindow, MenuBarHoldsEveryMenuAndItem)
{
    start();
    QStringList texts;
    for (const QAction* menu : form().SeSkinMenuBar1->actions())
        texts << menu->text() << menuTexts(menu->menu(), menu->text() + " > ");
    const QStringList expected = {
        "Project", "Project > New", "Project > -", "Project > Open", "Project > -", "Project > Save",
        "Project > Save as...", "Project > -", "Project > Exit",
        "Mode", "Mode > Slide show", "Mode > 3D screensaver", "Mode > Flash screensaver", "Mode > Movie screensaver",
        "Wizard", "Wizard > Step1: design screensaver",
        "Wizard > Step1: design screensaver > Slide show screensaver",
        "Wizard > Step1: design screensaver > 3D screensaver",
        "Wizard > Step1: design screensaver > Flash screensaver",
        "Wizard > Step1: design screensaver > Video screensaver", "Wizard > Step2: add music",
        "Wizard > Step3: preview screensaver", "Wizard > Step3: preview screensaver > Slide show screensaver",
        "Wizard > Step3: preview screensaver > 3D screensaver",
        "Wizard > Step3: preview screensaver > Flash screensaver",
        "Wizard > Step3: preview screensaver > Video screensaver", "Wizard > Step4: save your project",
        "Wizard > Step5: output installer...",
        "3D Scene Editor", "3D Scene Editor > Open 3D Scene Editor",
        "Help", "Help > Help content", "Help > Support", "Help > -", "Help > Home page"};
    EXPECT_EQ(texts, expected);
}

TEST_F(EditorWindow, SwitchingPagesChangesNothingElse)
{
    start();
    TForm1& f = form();
    // Setting lists and a selection first shows that switching pages preserves them rather than
    // reloading from the project.
    f.lv->addItems({"/p/a.jpg", "/p/b.jpg"});
    f.lv->setCurrentRow(1);
    const Project before = f.project();
    f.SeSkinButton3->click(); // "  Flash Saver"
    EXPECT_EQ(f.activePage(), TForm1::FlashPage);
    EXPECT_EQ(f.m->currentWidget(), f.ElTabSheet4);
    f.SeSkinButton1->click();
    EXPECT_EQ(f.activePage(), TForm1::SlideShowPage);
    EXPECT_EQ(f.lv->currentRow(), 1);
    EXPECT_EQ(f.project(), before);
    f.showPage(TForm1::MusicPage);
    EXPECT_EQ(f.m->currentWidget(), f.ElTabSheet2);
    EXPECT_TRUE(f.SeSkinButton5->isChecked());
    EXPECT_EQ(f.size(), QSize(607, 409)) << "the other pages keep the window's classic size";
}

TEST_F(EditorWindow, TheColourBoxShowsTheSwatchOfTheColourItsTextNames)
{
    start();
    ColorComboBox& box = *form().bsSkinColorComboBox1;
    const struct {
        const char* text;
        const char* entry; // the entry whose swatch shows; none for a number
    } cases[] = {{"clYellow", "clYellow"}, {"CLRED", "clRed"}, {"$FF0000", nullptr}, {"clnavy", "clNavy"}};
    for (const auto& c : cases) {
        Project p = form().project();
        p.SlideBackground = c.text;
        form().applyProject(p); // as a project is read
        EXPECT_EQ(box.currentIndex(), c.entry ? box.findText(c.entry) : -1) << c.text;
        EXPECT_EQ(box.text(), c.text); // the text stays as the project has it
        EXPECT_EQ(form().project().SlideBackground, c.text);
    }
}

TEST_F(EditorWindow, SaveNewAndReopenGiveBackTheWholeProject)
{
    start();
    TForm1& f = form();
    f.lv->addItems({"/photos/sea.jpg", "/photos/hill, 2004.jpg"});
    f.mu->addItems({"/Music/Tune.MID"});
    f.textu->addItems({"/t/wall.jpg"});
    f.bsSkinCheckRadioBox1->setChecked(false);
    f.bsSkinColorComboBox1->setText("clNavy");
    // Each step moves a control off its default: the slide interval becomes 605, the effect
    // duration 1490 and the transition speed 31. A later field that stops round-tripping then
    // breaks the equality after reopening.
    f.Edit1->stepUp();
    f.SeSkinEdit1->stepDown();
    program->windows().listform->UncheckAllClick();
    // Exactly one effect stays ticked, so reopening must show "1 random effects selected".
    program->windows().listform->SeSkinListBox1->item(30)->setCheckState(Qt::Checked);
    f.SeSkinCheckBox1->setChecked(false);
    f.SeSkinComboBox1->setCurrentIndex(25);
    f.bsSkinSpinEdit1->stepUp();
    f.bsSkinComboBox2->setCurrentIndex(10);
    f.bsSkinCheckRadioBox5->setChecked(false);
    f.bsSkinComboBox3->setCurrentIndex(1);
    f.bsSkinCheckRadioBox6->setChecked(false);
    f.showPage(TForm1::MusicPage);
    const Project designed = f.project();
    EXPECT_EQ(designed.SlideInterval, "605");
    EXPECT_EQ(designed.EffectDuration, "1490");
    EXPECT_EQ(designed.TransitionsSpeed, "31");

    const QString path = dir.file("holiday");
    // The queued answer has no extension, and saving adds ".lmq" to it.
    dialogAnswers << path;
    f.msaveClick();
    EXPECT_EQ(dialogs.last().title, "Save screensaver project as...");
    EXPECT_EQ(dialogs.last().filters, QStringList{"Lumarq project (*.lmq)"});
    EXPECT_EQ(f.ProjectPath, path + ".lmq");
    EXPECT_EQ(f.windowTitle(), "holiday.lmq- Lumarq");

    // New empties the three lists and resets the flash and video options. It keeps the slide-show
    // settings and stays on the current page.
    f.mnewClick();
    EXPECT_EQ(f.windowTitle(), " Untitled - Lumarq");
    EXPECT_TRUE(f.ProjectPath.isEmpty());
    const Project afterNew = f.project();
    EXPECT_TRUE(afterNew.Slides.isEmpty() && afterNew.Music.isEmpty() && afterNew.Textures.isEmpty());
    EXPECT_TRUE(afterNew.FlashPopupMenu && afterNew.VideoRestart && afterNew.FlashQuality == 0);
    EXPECT_EQ(afterNew.SlideBackground, "clNavy"); // New keeps the slide-show settings
    EXPECT_EQ(afterNew.SceneIndex, 10);
    EXPECT_EQ(f.activePage(), TForm1::MusicPage);

    dialogAnswers << path + ".lmq";
    f.mopenClick();
    EXPECT_EQ(f.project(), designed);
    EXPECT_EQ(f.effects->text(), "1 random effects selected");
    EXPECT_EQ(f.windowTitle(), "holiday.lmq- Lumarq");
    // Opening a project restarts the slide timer, and a successful open shows no message.
    EXPECT_TRUE(f.Timer1->isActive());
    EXPECT_TRUE(messages.isEmpty());

    // Save and Save as write the same bytes.
    const QByteArray saved = TempDir::read(path + ".lmq");
    // The path is now set, so Save writes without a dialog. Save as then takes the next queued
    // answer and also renames the caption.
    f.msaveClick();
    dialogAnswers << dir.file("copy.lmq");
    f.msaveasClick();
    EXPECT_EQ(TempDir::read(dir.file("copy.lmq")), saved);
    EXPECT_EQ(f.windowTitle(), "copy.lmq- Lumarq");
}

TEST_F(EditorWindow, CancelledDialogsChangeNothing)
{
    start();
    TForm1& f = form();
    f.lv->addItem("/a.jpg");
    // With no path set, Save asks through the same dialog as Save as. No answer is queued, so all
    // three dialogs are cancelled and the count is 3.
    f.msaveClick();
    f.msaveasClick();
    f.mopenClick();
    EXPECT_EQ(dialogs.size(), 3);
    EXPECT_TRUE(f.ProjectPath.isEmpty());
    EXPECT_EQ(f.lv->count(), 1);
    EXPECT_EQ(f.windowTitle(), " Untitled - Lumarq");
}

TEST_F(EditorWindow, OpeningAnotherProjectReplacesEveryList)
{
    start();
    TForm1& f = form();
    Project first;
    first.Slides = {"/a.jpg", "/b.jpg"};
    first.Music = {"/m.mid"};
    first.Textures = {"/t.jpg"};
    WriteProjectFile(dir.file("first.lmq"), first);
    Project second;
    second.Slides = {"/c.jpg"};
    WriteProjectFile(dir.file("second.lmq"), second);

    f.openProject(dir.file("first.lmq"));
    // Opening replaces every list. Music and textures from the first file must not survive a
    // second file that has none.
    f.openProject(dir.file("second.lmq"));
    EXPECT_EQ(f.project().Slides, QStringList{"/c.jpg"});
    EXPECT_TRUE(f.project().Music.isEmpty());
    EXPECT_TRUE(f.project().Textures.isEmpty());
}

TEST_F(EditorWindow, AFileThatStopsEarlyKeepsWhatWasReadAndWarns)
{
    start();
    TForm1& f = form();
    f.lv->addItem("/old.jpg");
    // The file has Unix line endings and stops after four lines. The open must fail part way.
    const QString path = dir.write("unix.lmq", "1\n/a.jpg\n0\nTRUE\n");
    // runHandler returns false when the handler does not complete. The title has already been set
    // from the path by then.
    EXPECT_FALSE(platform::runHandler("mopenClick", [&] { f.openProject(path); }));
    EXPECT_EQ(f.windowTitle(), "unix.lmq- Lumarq");
    EXPECT_EQ(f.lv->count(), 0); // the lists were emptied before the first line failed
    EXPECT_FALSE(f.Timer1->isActive());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].type, platform::MessageType::Warning);
    EXPECT_TRUE(messages[0].text.contains("line 1")) << messages[0].text.toStdString();
}

TEST_F(EditorWindow, AProjectThatCannotBeOpenedLeavesTheListsEmptyAndTheTimerStopped)
{
    start();
    TForm1& f = form();
    f.lv->addItem("/old.jpg");
    dialogAnswers << dir.file("missing.lmq");
    // The open dialog gives a path that does not exist. The path and title are still taken over,
    // but the lists end up empty.
    EXPECT_FALSE(platform::runHandler("mopenClick", [&] { f.mopenClick(); }));
    EXPECT_EQ(f.ProjectPath, dir.file("missing.lmq"));
    EXPECT_EQ(f.windowTitle(), "missing.lmq- Lumarq");
    EXPECT_EQ(f.lv->count(), 0);
    EXPECT_FALSE(f.Timer1->isActive());
}

TEST_F(EditorWindow, AFailedSaveWarnsAndKeepsTheCaption)
{
    start();
    TForm1& f = form();
    f.ProjectPath = dir.file("no such folder/show.lmq");
    // Saving into a folder that does not exist must warn once and leave the caption untitled.
    EXPECT_FALSE(platform::runHandler("msaveClick", [&] { f.msaveClick(); }));
    EXPECT_EQ(f.windowTitle(), " Untitled - Lumarq");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith("The project could not be saved"));
}

// With and without the show section, and with keys of a later version in it.
TEST_F(EditorWindow, AProjectNamedOnTheCommandLineOpensAndSavesBackUnchanged)
{
    Project p;
    p.Slides = {"/srv/photos/sea.jpg"};
    p.EffectSelection.reset();
    p.EffectSelection.set(22).set(30).set(112);
    p.Music = {"/srv/Music/Tune.mid"};
    p.SlideBackground = "clNavy";
    Project shown = p;
    shown.Show.portraitFill = PortraitFill::Pair;
    shown.Show.order = ShowOrder::Shuffle;
    shown.Show.unknownLines = {"Sparkle=3"};
    // Each project is written, opened from the command line, and saved again after its file is
    // deleted. The bytes must match exactly, including unknown show keys carried through.
    // program.reset() closes the program before the next start.
    for (const Project& project : {p, shown}) {
        const QByteArray bytes = projectFileBytes(project);
        const QString path = dir.write("show.lmq", bytes);
        start({path});
        TForm1& f = form();
        EXPECT_EQ(f.windowTitle(), "show.lmq- Lumarq");
        EXPECT_EQ(f.effects->text(), "3 random effects selected");
        QFile::remove(path);
        f.msaveClick();
        EXPECT_EQ(TempDir::read(path), bytes);
        program.reset();
    }
}

// Each show choice is held by its own control of the group "Show Options".
TEST_F(EditorWindow, TheShowOptionsGroupHoldsEveryShowChoice)
{
    start();
    TForm1& f = form();
    ShowOptions o;
    o.portraitFill = PortraitFill::Blur;
    o.panZoom = true;
    o.panZoomAmount = 30;
    o.caption = CaptionText::Date;
    o.order = ShowOrder::Shuffle;
    o.clock = ClockFace::TimeAndDate;
    o.monitors = MonitorSlides::Different;
    Project p;
    p.Show = o;
    // Setting a full ShowOptions and reading it back shows each choice has a control. The combo
    // texts confirm which entry the controls show.
    f.applyProject(p);
    EXPECT_EQ(f.project(), p);
    EXPECT_EQ(f.showOptions->portraitFill->currentText(), "Blurred photo behind");
    EXPECT_EQ(f.showOptions->caption->currentText(), "Date taken");
    EXPECT_EQ(f.showOptions->order->currentText(), "Shuffle");
    EXPECT_EQ(f.showOptions->clock->currentText(), "Time and date");
    EXPECT_EQ(f.showOptions->monitors->currentText(), "Different slide on each");
    EXPECT_EQ(f.showOptions->panZoomAmount->text(), "30");
    EXPECT_TRUE(f.showOptions->panZoomAmount->isEnabled());

    f.showOptions->panZoom->setChecked(false);
    EXPECT_FALSE(f.showOptions->panZoomAmount->isEnabled()) << "the amount goes with pan and zoom";
    // The amount can still be stepped while it is disabled, and the step reaches the project as
    // 31.
    f.showOptions->panZoomAmount->stepUp();
    EXPECT_EQ(f.project().Show.panZoomAmount, 31);
    f.applyProject(Project());
    EXPECT_EQ(f.project(), Project());
}

TEST_F(EditorWindow, SlideShowSettingsActOnBothSlidePictures)
{
    start();
    TForm1& f = form();
    TForm2& test = *program->windows().Form2;
    TransitionPicture* im2 = test.im2;
    const auto openTestWindow = [&] {
        // The test window copies the current project and picture each time it opens. Settings
        // reach im2 only through this call.
        test.setShow(f.project(), f.im->picture());
        test.FormShow();
        test.close();
    };

    f.bsSkinColorComboBox1->setText("CLRED");
    EXPECT_EQ(f.im->color(), QColor(255, 0, 0));
    openTestWindow();
    EXPECT_EQ(im2->color(), QColor(255, 0, 0));
    f.bsSkinColorComboBox1->setText("$FF0000");
    openTestWindow();
    // $FF0000 has blue in its high byte, so the slide background turns blue, not red.
    EXPECT_EQ(im2->color(), QColor(0, 0, 255));
    // Text that names no colour is kept as the project's text, while both pictures keep the last
    // valid colour.
    f.bsSkinColorComboBox1->setText("sea green"); // no colour: nothing changes but the text
    openTestWindow();
    EXPECT_EQ(f.im->color(), QColor(0, 0, 255));
    EXPECT_EQ(im2->color(), QColor(0, 0, 255));
    EXPECT_EQ(f.project().SlideBackground, "sea green");

    f.bsSkinCheckRadioBox1->setChecked(false);
    EXPECT_EQ(f.im->pictureSize(), TransitionPicture::apsCenterBestFit);
    openTestWindow();
    EXPECT_EQ(im2->pictureSize(), TransitionPicture::apsCenterBestFit);

    f.SeSkinEdit1->setText("2000");
    EXPECT_EQ(f.im->effectSpeed(), 2000);
    openTestWindow();
    EXPECT_EQ(im2->effectSpeed(), 2000);

    f.Edit1->setText("250");
    // The interval field counts tenths of a second: 250 gives a timer of 2500 ms.
    EXPECT_EQ(f.Timer1->interval(), 2500);
    f.Edit3->setText("16");
    EXPECT_EQ(f.im->effectSize(), 16);
}

TEST_F(EditorWindow, SpinEditsStepByTheirIncrementAndStopAtTheirBounds)
{
    start();
    TForm1& f = form();
    f.Edit1->setText("90");
    // Edit1 steps by 5 and stops at 80: 90, then 85, then 80 twice.
    f.Edit1->stepDown();
    EXPECT_EQ(f.Edit1->text(), "85");
    f.Edit1->stepDown();
    f.Edit1->stepDown();
    EXPECT_EQ(f.Edit1->text(), "80");
    f.SeSkinEdit1->setText("99995");
    f.SeSkinEdit1->stepUp();
    EXPECT_EQ(f.SeSkinEdit1->text(), "100000");

    f.Edit1->setText("50"); // as a project file may bring it
    // correctOutOfRange pulls a value below the minimum, as read from a file, up to 80. Text that
    // is not a number is left alone, and stepping does not change it either.
    f.Edit1->correctOutOfRange();
    EXPECT_EQ(f.Edit1->text(), "80");
    f.bsSkinSpinEdit1->setText("many");
    f.bsSkinSpinEdit1->correctOutOfRange();
    f.bsSkinSpinEdit1->stepUp();
    EXPECT_EQ(f.bsSkinSpinEdit1->text(), "many");
    EXPECT_TRUE(f.Edit1->edit()->isReadOnly());
}

TEST_F(EditorWindow, MediaFactsFillTheMemosOnlyInThePlainEditor)
{
    // 1536 bytes rounds half to even to 2 KB. The video file is never written, so its memo holds
    // only the path.
    const QString swf = dir.write("intro.swf", QByteArray(1536, 'F'));
    Project p;
    p.SwfPath = swf;
    p.VideoPath = dir.file("gone.avi");
    WriteProjectFile(dir.file("media.lmq"), p);

    start();
    form().openProject(dir.file("media.lmq"));
    EXPECT_TRUE(form().LMDMemo1->toPlainText().startsWith(swf + "\nFile size: 2 Kb."));
    EXPECT_EQ(form().LMDMemo2->toPlainText(), dir.file("gone.avi"));
    EXPECT_EQ(form().project().SwfPath, swf);
}

TEST_F(EditorWindow, EffectListTicksAreCountedIntoTheSettings)
{
    start();
    Tlistform& list = *program->windows().listform;
    list.UncheckAllClick();
    EXPECT_EQ(form().effects->text(), "0 random effects selected");
    list.CheckAllClick();
    // Ticking every entry in the effect list gives 134 effects, and the count reaches both the
    // label and the project's selection.
    EXPECT_EQ(form().effects->text(), "134 random effects selected");
    EXPECT_EQ(form().project().EffectSelection.count(), 134u);
}

TEST_F(EditorWindow, HelpOpensTheHelpPageOrElseTheOnlineTutorial)
{
    start();
    // Without a local help page, help opens an https address. Once Program/help.html exists, the
    // same command opens that file.
    form().HelpContentClick();
    ASSERT_EQ(shellTargets.size(), 1);
    EXPECT_EQ(shellTargets[0].scheme(), "https");

    dir.write("Program/help.html", "<html></html>");
    form().HelpContentClick();
    ASSERT_EQ(shellTargets.size(), 2);
    EXPECT_EQ(shellTargets[1], QUrl::fromLocalFile(dir.file("Program/help.html")));
}

TEST_F(EditorWindow, TheSaverWindowLoadsItsProjectCopyWithoutProbingMedia)
{
    const QString saverFolder = dir.file("Program/Show Saver");
    const QString swf = dir.write("Program/Show Saver/intro.swf", QByteArray(100, 'F'));
    Project p;
    p.Slides = {"/elsewhere/sea.jpg"};
    p.SwfPath = swf;
    WriteProjectFile(saverFolder + "/info.dat", p);

    // "/s" starts the saver window instead of the editor. It reads info.dat from the saver folder,
    // opens no dialogs and shows no menu bar or buttons.
    start({"/s"});
    SaverWindow& f = saver();
    EXPECT_EQ(f.windowTitle(), SetTitleFromPath(saverFolder + "/info.dat", QDir::separator()));
    EXPECT_EQ(f.project().SwfPath, swf);
    EXPECT_EQ(f.findChild<QMenuBar*>(), nullptr);
    EXPECT_TRUE(f.findChildren<QPushButton*>().isEmpty()) << "no editor command in the saver";
    EXPECT_TRUE(dialogs.isEmpty());
}

} // namespace
