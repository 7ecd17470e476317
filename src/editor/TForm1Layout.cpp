// The editor window's controls, where they sit and the handlers they run. Client area 607 x 409;
// the slide-show page reaches further down for its show options (607 x 503).
#include "editor/TForm1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include "editing/Tlistform.h"
#include "editor/ColorComboBox.h"
#include "editor/ShowOptionsGroup.h"
#include "platform/HandlerGuard.h"
#include "editor/SpinEdit.h"
#include "transitions/TransitionPicture.h"
#include "platform/Widgets.h"
#include "platform/media/MediaPlayer.h"
#include "project/SceneLists.h"

using platform::makeButton;
using platform::makeCaptionBar;
using platform::makeCheckBox;
using platform::makeGroup;
using platform::makeLabel;
using platform::makeList;
using platform::makePreviewPanel;

namespace {

// Places shared by the pages (page coordinates).
const QRect kListCaption(8, 6, 200, 20);
// Lists and memos share this place, from y 26 to 198. The button column starts at x 214, which is
// 6 past the list's right edge at 208.
const QRect kList(8, 26, 200, 172);
const QRect kPreviewCaption(326, 6, 274, 20);
// The preview panel sits under its caption, from y 26 to 201, and is 274 wide, from x 326 to 600.
const QRect kPreviewPanel(326, 26, 274, 175);
// Inside the panel, the picture is centred across (13 + 248 + 13 = 274) and sits 6 from the top,
// ending at 169 of 175.
const QRect kPreviewPicture(13, 6, 248, 163); // inside the preview panel
// This group starts at y 205, just under the preview panel's bottom at 201, and ends at 330.
const QRect kSettingsGroup(8, 205, 310, 125);
// Only the slide-show page uses this group. It runs from y 336 to 438, below the settings group's
// bottom at 330, which is why that page is taller than the others.
const QRect kShowOptionsGroup(8, 336, 592, 102);

// Each row is 28 apart, a 24-high button plus a gap of 4. Row 0 is at y 26, level with the list's
// top, and row 5 is at 166, ending at 190, above the list's bottom at 198.
QRect buttonPlace(int row) { return QRect(214, 26 + row * 28, 104, 24); }

// The default empty key sequence leaves the entry without a shortcut. The name passed to onSignal
// labels the handler.
QAction* addItem(QMenu* menu, const QString& text, TForm1* form, const char* name, void (TForm1::*handler)(),
                 const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(text);
    action->setShortcut(shortcut);
    platform::onSignal(action, &QAction::triggered, form, name, handler);
    return action;
}

// The lambda copies form, page and thenTest, so the entry keeps working after this call returns.
// When thenTest is set, the page switch comes first, so the test command runs with that page
// already active.
QAction* addPageItem(QMenu* menu, const QString& text, TForm1* form, int page, bool thenTest = false)
{
    QAction* action = menu->addAction(text);
    QObject::connect(action, &QAction::triggered, form, [form, page, thenTest] {
        platform::runHandler("showPage", [&] {
            form->showPage(page);
            if (thenTest)
                form->Previewscreensaver1Click();
        });
    });
    return action;
}

// At most 17 entries show in the open popup; any beyond that scroll.
QComboBox* makeChoiceBox(QWidget* parent, const char* name, const QStringList& entries, const QRect& place)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(entries);
    box->setGeometry(place);
    box->setMaxVisibleItems(17);
    return box;
}

// Memos are read-only and wrap at the widget's width; they show text and are never edited.
QPlainTextEdit* makeMemo(QWidget* parent, const char* name, const QRect& place)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setGeometry(place);
    return memo;
}

// The range comes from projectlimits and fixes the minimum, maximum and step. The starting text is
// set only after the object name and place. If this runs before connectReactions, setting the text
// runs no change reaction.
SpinEdit* makeSpinEdit(QWidget* parent, const char* name, projectlimits::SpinRange range, const QRect& place,
                       const QString& text)
{
    auto* edit = new SpinEdit(range.minimum, range.maximum, range.step, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(place);
    edit->setText(text);
    return edit;
}

} // namespace

// The bar spans the full 607 width and is 21 high; the mode panel starts right under it at y 21.
// With setNativeMenuBar(false) the bar stays inside the window at this place, even where the
// platform has a global menu bar.
void TForm1::buildMenus()
{
    SeSkinMenuBar1 = new QMenuBar(this);
    SeSkinMenuBar1->setObjectName("SeSkinMenuBar1");
    SeSkinMenuBar1->setGeometry(0, 0, 607, 21);
    SeSkinMenuBar1->setNativeMenuBar(false);

    QMenu* project = SeSkinMenuBar1->addMenu("Project");
    addItem(project, "New", this, "mnewClick", &TForm1::mnewClick, QKeySequence::New);
    project->addSeparator();
    addItem(project, "Open", this, "mopenClick", &TForm1::mopenClick, QKeySequence::Open);
    project->addSeparator();
    addItem(project, "Save", this, "msaveClick", &TForm1::msaveClick, QKeySequence::Save);
    // No standard key sequence is used for Save as here, so Ctrl+Shift+S is spelled out.
    addItem(project, "Save as...", this, "msaveasClick", &TForm1::msaveasClick, QKeySequence("Ctrl+Shift+S"));
    project->addSeparator();
    addItem(project, "Exit", this, "mexitClick", &TForm1::mexitClick);

    QMenu* mode = SeSkinMenuBar1->addMenu("Mode");
    // The Mode menu has no music entry. The music page is reached through Wizard, Step2, or the
    // fifth mode button.
    addPageItem(mode, "Slide show", this, SlideShowPage);
    addPageItem(mode, "3D screensaver", this, Scene3DPage);
    addPageItem(mode, "Flash screensaver", this, FlashPage);
    addPageItem(mode, "Movie screensaver", this, VideoPage);

    QMenu* wizard = SeSkinMenuBar1->addMenu("Wizard");
    QMenu* design = wizard->addMenu("Step1: design screensaver");
    addPageItem(design, "Slide show screensaver", this, SlideShowPage);
    addPageItem(design, "3D screensaver", this, Scene3DPage);
    addPageItem(design, "Flash screensaver", this, FlashPage);
    addPageItem(design, "Video screensaver", this, VideoPage);
    addPageItem(wizard, "Step2: add music", this, MusicPage);
    QMenu* preview = wizard->addMenu("Step3: preview screensaver");
    // The preview entries for the slide show, Flash and video first switch page and then run the
    // test. The 3D entry instead goes through CustomItem7Click, which chooses its own path.
    addPageItem(preview, "Slide show screensaver", this, SlideShowPage, true);
    addItem(preview, "3D screensaver", this, "CustomItem7Click", &TForm1::CustomItem7Click);
    addPageItem(preview, "Flash screensaver", this, FlashPage, true);
    addPageItem(preview, "Video screensaver", this, VideoPage, true);
    // The submenu's own entry carries the test command too.
    platform::onSignal(preview->menuAction(), &QAction::triggered, this, "Previewscreensaver1Click",
             &TForm1::Previewscreensaver1Click);
    // Step4 and Step5 reuse the same handlers as Project > Save and the Distribution button.
    addItem(wizard, "Step4: save your project", this, "msaveClick", &TForm1::msaveClick);
    addItem(wizard, "Step5: output installer...", this, "mbuildClick", &TForm1::mbuildClick);

    QMenu* scene = SeSkinMenuBar1->addMenu("3D Scene Editor");
    addItem(scene, "Open 3D Scene Editor", this, "SceneEditorClick", &TForm1::SceneEditorClick);

    QMenu* help = SeSkinMenuBar1->addMenu("Help");
    addItem(help, "Help content", this, "HelpContentClick", &TForm1::HelpContentClick, QKeySequence::HelpContents);
    addItem(help, "Support", this, "SupportClick", &TForm1::SupportClick);
    help->addSeparator();
    addItem(help, "Home page", this, "HomePageClick", &TForm1::HomePageClick);

    // F5 tests the design from anywhere in the window.
    auto* test = new QAction(this);
    // The action is added to the window itself. By Qt's default window-shortcut context, F5 then
    // works whenever this window is active, whatever widget has focus.
    test->setShortcut(Qt::Key_F5);
    addAction(test);
    platform::onSignal(test, &QAction::triggered, this, "Previewscreensaver1Click", &TForm1::Previewscreensaver1Click);
}

// The button at index i gets group id i, which matches the Page enum: 0 slide show through 4
// music. The group is exclusive by default, so one button stays checked. Each button starts at x 3
// + 121·i; the last spans 487 to 605 inside the 607 width.
void TForm1::buildModeButtons()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(0, 21, 607, 37);
    modeButtons_ = new QButtonGroup(this);
    const QStringList captions = {"  SlideShow ", "  3D Saver", "  Flash Saver", "  Video Saver", "  Add Music"};
    QPushButton** buttons[] = {&SeSkinButton1, &SeSkinButton2, &SeSkinButton3, &SeSkinButton4, &SeSkinButton5};
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "SeSkinButton" + QByteArray::number(i + 1);
        QPushButton* button = makeButton(Panel1, name.constData(), captions[i], QRect(3 + i * 121, 3, 118, 31));
        button->setCheckable(true);
        button->setProperty("role", "mode");
        modeButtons_->addButton(button, i);
        *buttons[i] = button;
    }
    // The slide-show button starts checked, matching page 0.
    SeSkinButton1->setChecked(true);
    // idClicked delivers the clicked button's id, which is used directly as the page index for
    // showPage.
    connect(modeButtons_, &QButtonGroup::idClicked, this,
            [this](int page) { platform::runHandler("modeButtonClick", [&] { showPage(page); }); });
}

void TForm1::buildCommandButtons()
{
    // The buttons share the preview panel's column (x 326, width 274). top = 269, so they sit at
    // 269, 305 and 341, and the last ends at 373.
    const int left = 326, top = 57 + 212, width = 274, height = 32, gap = 4;
    SeSkinButton6 = makeButton(this, "SeSkinButton6", "  Preview / test designed screensaver  ",
                               QRect(left, top, width, height));
    SeSkinButton13 = makeButton(this, "SeSkinButton13", "  Distribution / screensaver installation  ",
                                QRect(left, top + height + gap, width, height));
    SeSkinButton14 = makeButton(this, "SeSkinButton14", "  Shut down Lumarq",
                                QRect(left, top + 2 * (height + gap), width, height));
    // The three command buttons get role "command", as the mode buttons get role "mode".
    for (QPushButton* b : {SeSkinButton6, SeSkinButton13, SeSkinButton14})
        b->setProperty("role", "command");
    platform::onSignal(SeSkinButton6, &QPushButton::clicked, this, "Previewscreensaver1Click", &TForm1::Previewscreensaver1Click);
    platform::onSignal(SeSkinButton13, &QPushButton::clicked, this, "mbuildClick", &TForm1::mbuildClick);
    platform::onSignal(SeSkinButton14, &QPushButton::clicked, this, "mexitClick", &TForm1::mexitClick);
}

// Builds into ElTabSheet1, which must exist before this runs. The preview picture is effectimage
// inside slidePreviewPanel; the hidden im picture is built separately in buildSaverSurfaces.
void TForm1::buildSlideShowPage()
{
    QWidget* page = ElTabSheet1;
    makeCaptionBar(page, " Slides/photos", kListCaption);
    lv = makeList(page, "lv", kList);
    SeSkinButton7 = makeButton(page, "SeSkinButton7", "  Add slide    ", buttonPlace(0));
    SeSkinButton8 = makeButton(page, "SeSkinButton8", "  Delete slide", buttonPlace(1));
    SeSkinButton9 = makeButton(page, "SeSkinButton9", "  Clear slides", buttonPlace(2));
    SeSkinButton10 = makeButton(page, "SeSkinButton10", "  Move up   ", buttonPlace(3));
    SeSkinButton11 = makeButton(page, "SeSkinButton11", " Move down", buttonPlace(4));
    SeSkinButton12 = makeButton(page, "SeSkinButton12", "  Edit slide    ", buttonPlace(5));

    makeCaptionBar(page, " Slide preview", kPreviewCaption);
    slidePreviewPanel = makePreviewPanel(page, "slidePreviewPanel", kPreviewPanel);
    effectimage = new TransitionPicture(slidePreviewPanel);
    effectimage->setObjectName("effectimage");
    effectimage->setGeometry(kPreviewPicture);
    effectimage->setEffectSpeed(800);
    effectimage->setPictureSize(TransitionPicture::apsStretch);
    effectimage->setTransparent(true);

    slideSettings = makeGroup(page, "slideSettings", "SlideShow Settings", kSettingsGroup);
    bsSkinCheckRadioBox1 = makeCheckBox(slideSettings, "bsSkinCheckRadioBox1", "Stretch fit screen", QRect(10, 16, 200, 20));
    // Stretch starts on, and the background colour box starts at the name "clBlack".
    bsSkinCheckRadioBox1->setChecked(true);
    makeLabel(slideSettings, "Background color:", QRect(10, 40, 93, 21));
    bsSkinColorComboBox1 = new ColorComboBox(slideSettings);
    bsSkinColorComboBox1->setObjectName("bsSkinColorComboBox1");
    bsSkinColorComboBox1->setGeometry(103, 40, 160, 21);
    bsSkinColorComboBox1->setText("clBlack");

    makeLabel(slideSettings, "Slide interval time:", QRect(10, 68, 93, 21));
    // These are the starting texts: interval 600 and effect duration 1500. Each must fall inside
    // its projectlimits range.
    Edit1 = makeSpinEdit(slideSettings, "Edit1", projectlimits::SlideInterval, QRect(103, 68, 62, 21), "600");
    makeLabel(slideSettings, "Effect duration:", QRect(172, 68, 76, 21));
    SeSkinEdit1 =
        makeSpinEdit(slideSettings, "SeSkinEdit1", projectlimits::EffectDuration, QRect(246, 68, 58, 21), "1500");

    makeLabel(slideSettings, "Transition effects:", QRect(10, 96, 93, 21));
    // The effects field is read-only. Its count text starts from effects::initialCountText and is
    // later set through setEffectCountText. The arrow button beside it opens the effect list; it
    // is wired in connectReactions.
    effects = new QLineEdit(slideSettings);
    effects->setObjectName("effects");
    effects->setReadOnly(true);
    effects->setGeometry(103, 96, 182, 21);
    effects->setText(effects::initialCountText());
    SpeedButton2 = new QToolButton(slideSettings);
    SpeedButton2->setObjectName("SpeedButton2");
    SpeedButton2->setArrowType(Qt::DownArrow);
    SpeedButton2->setGeometry(285, 96, 19, 21);

    // The show options run the full page width below the settings group, in the taller part of the
    // slide-show page.
    showOptions = new ShowOptionsGroup(page);
    showOptions->setGeometry(kShowOptionsGroup);

    // Kept in the project, never shown.
    Edit2 = new QLineEdit("800", page);
    Edit2->setObjectName("Edit2");
    Edit2->hide();
    Edit3 = new QLineEdit("8", page);
    Edit3->setObjectName("Edit3");
    Edit3->hide();
}

// Same layout as the slide-show page, but the buttons are made in falling number order:
// SeSkinButton20 takes row 0 and SeSkinButton15 row 5.
void TForm1::buildScene3DPage()
{
    QWidget* page = ElTabSheet3;
    makeCaptionBar(page, " Textures/pictures", kListCaption);
    textu = makeList(page, "textu", kList);
    SeSkinButton20 = makeButton(page, "SeSkinButton20", " Add picture   ", buttonPlace(0));
    SeSkinButton19 = makeButton(page, "SeSkinButton19", " Delete picture", buttonPlace(1));
    SeSkinButton18 = makeButton(page, "SeSkinButton18", " Clear pictures", buttonPlace(2));
    SeSkinButton17 = makeButton(page, "SeSkinButton17", "  Move up   ", buttonPlace(3));
    SeSkinButton16 = makeButton(page, "SeSkinButton16", " Move down", buttonPlace(4));
    SeSkinButton15 = makeButton(page, "SeSkinButton15", " Edit picture ", buttonPlace(5));

    makeCaptionBar(page, " Texture preview", kPreviewCaption);
    SeSkinPanel4 = makePreviewPanel(page, "SeSkinPanel4", kPreviewPanel);
    Image5 = new QLabel(SeSkinPanel4);
    Image5->setObjectName("Image5");
    Image5->setGeometry(kPreviewPicture);
    // The label scales its contents, so any texture is drawn at the full 248 x 163.
    Image5->setScaledContents(true);

    QGroupBox* group = makeGroup(page, "scene3DSettings", "3D Screensaver Settings", kSettingsGroup);
    SeSkinCheckBox1 = makeCheckBox(group, "SeSkinCheckBox1", "Change camera position on spacebar hit", QRect(10, 16, 290, 20));
    SeSkinCheckBox1->setChecked(true);
    makeLabel(group, "Screen resolution:", QRect(10, 40, 98, 21));
    // Both choice boxes take their entries from SceneLists: screen modes here and scene names
    // below. Their first entries are the ones selected at start.
    SeSkinComboBox1 = makeChoiceBox(group, "SeSkinComboBox1", screenModeNames(), QRect(110, 40, 194, 21));
    makeLabel(group, "Transitions speed:", QRect(10, 68, 98, 21));
    // Transitions speed starts at 30, within projectlimits::TransitionsSpeed.
    bsSkinSpinEdit1 =
        makeSpinEdit(group, "bsSkinSpinEdit1", projectlimits::TransitionsSpeed, QRect(110, 68, 70, 21), "30");
    makeLabel(group, "inch per second", QRect(186, 68, 110, 21));
    makeLabel(group, "Screensaver scene", QRect(10, 96, 98, 21));
    bsSkinComboBox2 = makeChoiceBox(group, "bsSkinComboBox2", sceneNames(), QRect(110, 96, 194, 21));
}

// No player is made here. buildFlashPageCommands later places prevflash inside flashPreviewPanel
// and wires the buttons, so this must run before it.
void TForm1::buildFlashPage()
{
    QWidget* page = ElTabSheet4;
    makeCaptionBar(page, " Shockwave Flash", kListCaption);
    LMDMemo1 = makeMemo(page, "LMDMemo1", kList);
    SeSkinButton21 = makeButton(page, "SeSkinButton21", "  Open SWF", buttonPlace(0));
    SeSkinButton22 = makeButton(page, "SeSkinButton22", " Close SWF ", buttonPlace(1));
    SeSkinButton23 = makeButton(page, "SeSkinButton23", " Edit SWF    ", buttonPlace(2));
    SeSkinButton24 = makeButton(page, "SeSkinButton24", " Play movie    ", buttonPlace(3));
    SeSkinButton25 = makeButton(page, "SeSkinButton25", " Stop movie   ", buttonPlace(4));
    SeSkinButton26 = makeButton(page, "SeSkinButton26", " Restart movie", buttonPlace(5));

    makeCaptionBar(page, " Flash movie preview", kPreviewCaption);
    flashPreviewPanel = makePreviewPanel(page, "flashPreviewPanel", kPreviewPanel);

    QGroupBox* group = makeGroup(page, "flashSettings", "Flash Screensaver Settings", kSettingsGroup);
    // Both Flash options start on; quality starts at the first entry of flashQualityNames.
    bsSkinCheckRadioBox4 = makeCheckBox(group, "bsSkinCheckRadioBox4", "Restart when finished", QRect(10, 16, 290, 20));
    bsSkinCheckRadioBox5 = makeCheckBox(group, "bsSkinCheckRadioBox5", "Allow control by popup menu", QRect(10, 40, 290, 20));
    bsSkinCheckRadioBox4->setChecked(true);
    bsSkinCheckRadioBox5->setChecked(true);
    makeLabel(group, "Flash screensaver draw quality and performance:", QRect(10, 66, 294, 18));
    bsSkinComboBox3 = makeChoiceBox(group, "bsSkinComboBox3", flashQualityNames(), QRect(10, 88, 294, 21));
}

void TForm1::buildVideoPage()
{
    QWidget* page = ElTabSheet5;
    makeCaptionBar(page, " Open Video File", kListCaption);
    LMDMemo2 = makeMemo(page, "LMDMemo2", kList);
    SeSkinButton32 = makeButton(page, "SeSkinButton32", "  Open video", buttonPlace(0));
    SeSkinButton31 = makeButton(page, "SeSkinButton31", " Close video", buttonPlace(1));
    SeSkinButton30 = makeButton(page, "SeSkinButton30", " Edit video", buttonPlace(2));
    SeSkinButton29 = makeButton(page, "SeSkinButton29", " Play video    ", buttonPlace(3));
    SeSkinButton28 = makeButton(page, "SeSkinButton28", " Stop video   ", buttonPlace(4));
    SeSkinButton27 = makeButton(page, "SeSkinButton27", " Restart video", buttonPlace(5));

    // The video page departs from the shared places: its caption is at y 0, and its panel is 256 x
    // 191 at (335, 20), ending at y 211. It stays clear of the settings group because the group
    // ends at x 318.
    makeCaptionBar(page, " Video preview", QRect(326, 0, 274, 20));
    SeSkinPanel8 = makePreviewPanel(page, "SeSkinPanel8", QRect(335, 20, 256, 191));

    QGroupBox* group = makeGroup(page, "videoSettings", "Video Screensaver Settings", QRect(8, 205, 310, 56));
    bsSkinCheckRadioBox6 = makeCheckBox(group, "bsSkinCheckRadioBox6", "Restart video when finished", QRect(10, 20, 290, 20));
    bsSkinCheckRadioBox6->setChecked(true);
}

// Play and stop take rows 4 and 5. The music page has only four list commands, so two button rows
// are free for them.
void TForm1::buildMusicPage()
{
    QWidget* page = ElTabSheet2;
    makeCaptionBar(page, " Music files", kListCaption);
    mu = makeList(page, "mu", kList);
    SeSkinButton33 = makeButton(page, "SeSkinButton33", "  Add file      ", buttonPlace(0));
    SeSkinButton34 = makeButton(page, "SeSkinButton34", "  Delete file  ", buttonPlace(1));
    SeSkinButton35 = makeButton(page, "SeSkinButton35", "  Move up   ", buttonPlace(2));
    SeSkinButton36 = makeButton(page, "SeSkinButton36", " Move down", buttonPlace(3));
    SeSkinButton39 = makeButton(page, "SeSkinButton39", " Play music   ", buttonPlace(4));
    SeSkinButton38 = makeButton(page, "SeSkinButton38", " Stop music   ", buttonPlace(5));

    makeCaptionBar(page, " Play progress", kPreviewCaption);
    musicPreviewPanel = makePreviewPanel(page, "musicPreviewPanel", kPreviewPanel);
    // mpan covers the whole preview panel, with black behind white labels. It starts hidden and
    // holds the song name, the progress bar and the file size for the test play.
    mpan = new QFrame(musicPreviewPanel);
    mpan->setObjectName("mpan");
    mpan->setGeometry(0, 0, kPreviewPanel.width(), kPreviewPanel.height());
    mpan->setStyleSheet("QFrame#mpan { background-color: black; } QLabel { color: white; }");
    // The labels and bar leave 8 or 16 on each side of the 274 width: 258 for the labels and 242
    // for the bar.
    mlab = makeLabel(mpan, "None music", QRect(8, 50, kPreviewPanel.width() - 16, 20));
    mlab->setObjectName("mlab");
    mlab->setAlignment(Qt::AlignCenter);
    mprogress = new QProgressBar(mpan);
    mprogress->setObjectName("mprogress");
    mprogress->setGeometry(16, 80, kPreviewPanel.width() - 32, 14);
    mprogress->setTextVisible(false);
    mprogress->setValue(0);
    slab = makeLabel(mpan, "file size: 0 bytes", QRect(8, 102, kPreviewPanel.width() - 16, 20));
    slab->setObjectName("slab");
    slab->setAlignment(Qt::AlignCenter);
    mpan->hide();

    QGroupBox* settings = makeGroup(page, "musicSettings", "Music Settings", QRect(8, 205, 310, 50));
    bsSkinCheckRadioBox2 = makeCheckBox(settings, "bsSkinCheckRadioBox2", "Restart playing music list when finished",
                                        QRect(10, 20, 290, 20));
    bsSkinCheckRadioBox2->setChecked(true);
    // The advice box runs from y 260 to 326, under the music settings, which end at 255.
    QGroupBox* advice = makeGroup(page, "advice", "Advice", QRect(8, 260, 310, 66));
    QLabel* text = makeLabel(advice,
                             "Don't use big audio files if you don't want to get a huge installer.\n"
                             "We recommend to use MIDI as the smallest audio format.",
                             QRect(10, 18, 294, 42));
    text->setWordWrap(true);
}

// makeSlideSurface gives the hidden panel and picture that the slide-show test takes over. Hiding
// the panel keeps it out of the editor's layout.
void TForm1::buildSaverSurfaces()
{
    // The slide picture the slide-show test starts from; kept hidden.
    const SlideSurface surface = makeSlideSurface(this);
    Panel3 = surface.panel;
    im = surface.picture;
    Panel3->hide();

    // Timer1 starts at 100 ms and Timer6 at 20 ms. Neither is started here. vid is shared by the
    // music test and the video preview.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(100);
    Timer6 = new QTimer(this);
    Timer6->setObjectName("Timer6");
    Timer6->setInterval(20);
    vid = new MediaPlayer(this);
    vid->setObjectName("vid");
}

// All the controls must be built before this runs. Both the colour box and the stretch box are
// slide-settings controls; they run the handlers named SeSkinComboBox1Change and
// SeSkinCheckBox1Click.
void TForm1::connectReactions()
{
    platform::onSignal(Edit1, &SpinEdit::textChanged, this, "Edit1Change", &TForm1::Edit1Change);
    platform::onSignal(SeSkinEdit1, &SpinEdit::textChanged, this, "SeSkinEdit1Change", &TForm1::SeSkinEdit1Change);
    platform::onSignal(bsSkinColorComboBox1, &ColorComboBox::textChanged, this, "SeSkinComboBox1Change",
             &TForm1::SeSkinComboBox1Change);
    platform::onSignal(bsSkinCheckRadioBox1, &QCheckBox::toggled, this, "SeSkinCheckBox1Click", &TForm1::SeSkinCheckBox1Click);
    platform::onSignal(Edit3, &QLineEdit::textChanged, this, "Edit3Change", &TForm1::Edit3Change);
    // The effect list is set only by attachEffectList. Until then a click does nothing. Once it is
    // set, the list gets the window's frame geometry, which includes the window frame.
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        platform::runHandler("SpeedButton2Click", [&] {
            if (effectList_)
                effectList_->SpeedButton2Click(frameGeometry());
        });
    });
}
