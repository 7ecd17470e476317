/*
 * Builds the main editor window: a stack of five pages under the menus and mode buttons, each
 * saver page holding its list or memo with the commands wired to it. Handlers for the settings
 * push their values into the saver picture im. The test and publish commands first check that the
 * active page holds its medium, then emit a signal for the rest of the program to act on. Page
 * indices also index the warning arrays and the mode-button group.
 */
#include "editor/TForm1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QMenuBar>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>

#include "editing/Tlistform.h"
#include "platform/HandlerGuard.h"
#include "platform/Shell.h"
#include "editor/SpinEdit.h"
#include "transitions/TransitionPicture.h"
#include "project/ProductLinks.h"
#include "project/ValueForms.h"
#include "project/WindowTitle.h"
#include "project/ColorRule.h"
#include "editor/ColorComboBox.h"

namespace {

// The warnings for a saver page without its medium, in page order: before a test, before publishing.
const std::array<const char*, 4> kNothingToTest = {
    "You have no slides in your project.\r\nPlease add pictures/photos to test screensaver",
    "You have no textures in your project.\r\nPlease add pictures/photos to test screensaver",
    "You have no shockwave file (swf) in your project.\r\nPlease open Flash Shockwave File to test screensaver",
    "You have no video file in your project.\r\nPlease open a small video file to test screensaver"};
// Both arrays are indexed by page number.
const std::array<const char*, 4> kNothingToPublish = {
    "You have no slides in your project.\r\nPlease add pictures/photos to make screensaver",
    "You have no textures in your project.\r\nPlease add bmp pictures/photos to make screensaver",
    "You have no shockwave file (swf) in your project.\r\nPlease open Flash Shockwave File to make screensaver",
    "You have no video file (avi) in your project.\r\nPlease open a small video file to make screensaver"};

const QSize kWindowSize(607, 409);
constexpr int kSlideShowPageHeight = 446;

} // namespace

TForm1::TForm1(const StartupPaths& paths, bool showsMediaFacts) : paths_(paths), showsMediaFacts_(showsMediaFacts)
{
    setObjectName("TForm1");
    setWindowTitle(untitledCaption());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    m = new QStackedWidget(this);
    m->setObjectName("m");
    // Pages sit 57 pixels down; the window's fixed height adds those 57 only for the slide-show
    // page.
    m->setGeometry(0, 57, 610, kSlideShowPageHeight);
    ElTabSheet1 = new QWidget;
    ElTabSheet3 = new QWidget;
    ElTabSheet4 = new QWidget;
    ElTabSheet5 = new QWidget;
    ElTabSheet2 = new QWidget;
    // The stack's order, not the names, sets each page's index.
    const std::pair<QWidget*, const char*> pages[] = {{ElTabSheet1, "ElTabSheet1"}, {ElTabSheet3, "ElTabSheet3"},
                                                      {ElTabSheet4, "ElTabSheet4"}, {ElTabSheet5, "ElTabSheet5"},
                                                      {ElTabSheet2, "ElTabSheet2"}};
    for (const auto& [page, name] : pages) {
        page->setObjectName(name);
        m->addWidget(page);
    }

    buildMenus();
    buildModeButtons();
    buildSlideShowPage();
    buildScene3DPage();
    buildFlashPage();
    buildVideoPage();
    buildMusicPage();
    buildCommandButtons();
    buildSaverSurfaces();
    connectReactions();
    connectListCommands();
    connectVideoPage();
    buildFlashPageCommands();
    connectScene3DCommands();
    // Runs last, since it reads m and modeButtons_, which must exist by then.
    showPage(SlideShowPage);
}

TForm1::~TForm1() = default;

// ---- pages ------------------------------------------------------------------------

void TForm1::showPage(int index)
{
    // An index outside the stack changes nothing.
    if (index < 0 || index >= m->count())
        return;
    m->setCurrentIndex(index);
    // The slide-show page reaches further down, for its show options.
    setFixedSize(kWindowSize.width(), index == SlideShowPage ? 57 + kSlideShowPageHeight : kWindowSize.height());
    // The mode button whose id is the page index is ticked to match, when there is one.
    if (QAbstractButton* button = modeButtons_->button(index))
        button->setChecked(true);
}

int TForm1::activePage() const { return m->currentIndex(); }

// ---- reactions to the slide-show settings --------------------------------------------

void TForm1::Edit1Change()
{
    const int hundredths = wholeNumber(Edit1->text());
    // Edit1 holds hundredths of a second: 250 sets the timer to 2500 ms, and a negative number
    // sets 0.
    Timer1->setInterval(std::max(0, hundredths) * 10);
}

void TForm1::SeSkinEdit1Change()
{
    // An empty box leaves the speed as it was.
    if (SeSkinEdit1->text().isEmpty())
        return;
    const int milliseconds = wholeNumber(SeSkinEdit1->text());
    im->setEffectSpeed(milliseconds);
}

void TForm1::SeSkinComboBox1Change() { applyBackgroundColor(); }

void TForm1::applyBackgroundColor()
{
    const std::optional<colors::ColorValue> value = colors::colorFromText(bsSkinColorComboBox1->text());
    // Text that colorFromText cannot read goes to fail with its message.
    if (!value)
        platform::fail(QStringLiteral("'%1' is no colour").arg(bsSkinColorComboBox1->text()));
    im->setColor(colors::toQColor(*value));
}

void TForm1::SeSkinCheckBox1Click()
{
    // Ticked stretches the picture; unticked centres it at the best fit.
    const auto mode = bsSkinCheckRadioBox1->isChecked() ? TransitionPicture::apsStretch
                                                        : TransitionPicture::apsCenterBestFit;
    im->setPictureSize(mode);
    redrawSaverPicture();
}

void TForm1::Edit3Change() { im->setEffectSize(wholeNumber(Edit3->text())); }

// Hides and shows the saver picture so that it draws itself anew.
void TForm1::redrawSaverPicture()
{
    const bool shown = !im->isHidden();
    im->hide();
    // Restores the visibility it had, so a hidden picture stays hidden.
    im->setVisible(shown);
    im->update();
}

void TForm1::setEffectCountText(const QString& text) { effects->setText(text); }

// ---- commands over every page ----------------------------------------------------------

void TForm1::mexitClick() { close(); }

// A page counts as having its medium when its list has rows or its memo holds any text.
bool TForm1::pageHasMedium(int page) const
{
    switch (page) {
    case SlideShowPage: return lv->count() > 0;
    case Scene3DPage: return textu->count() > 0;
    case FlashPage: return !LMDMemo1->toPlainText().isEmpty();
    case VideoPage: return !LMDMemo2->toPlainText().isEmpty();
    default: return false;
    }
}

// Warns and answers false unless the active page is a saver page holding its medium;
// `missing` has the warning for each saver page.
bool TForm1::activePageMakesSaver(const std::array<const char*, 4>& missing)
{
    const int page = activePage();
    // Only pages from SlideShowPage to VideoPage make a saver; any later page gets the mode
    // warning.
    if (page < SlideShowPage || page > VideoPage) {
        warn("Select screensaver mode at first");
        return false;
    }
    if (!pageHasMedium(page)) {
        warn(missing[page]);
        return false;
    }
    return true;
}

void TForm1::Previewscreensaver1Click()
{
    if (SeSkinMenuBar1)
        SeSkinMenuBar1->setFocus();
    // The music test stops before any check, even one that fails.
    stopMusicTest();
    if (!activePageMakesSaver(kNothingToTest))
        return;
    // The slide-show test starts Timer1 and disables im before handing over the project and im's
    // current picture.
    if (activePage() == SlideShowPage) {
        Timer1->start();
        im->setEnabled(false);
        emit slideShowTestRequested(project(), im->picture());
    } else if (activePage() == FlashPage) {
        emit flashTestRequested(project());
    }
    if (activePage() == VideoPage)
        emit videoTestRequested(project());
    if (activePage() == Scene3DPage)
        emit scene3DTestRequested(project());
}

void TForm1::mbuildClick()
{
    stopMusicTest();
    if (activePageMakesSaver(kNothingToPublish))
        emit publishRequested();
}

void TForm1::SceneEditorClick() { emit sceneEditorRequested(); }

// ---- what publishing asks of the editor ---------------------------------------------------

std::optional<SaverKind> TForm1::publishedKind() const { return kindOfPage(activePage()); }

void TForm1::clearSlides() { lv->clear(); }

void TForm1::saveProject(const QString& pathIfUntitled)
{
    // An existing project path is kept; the given path only names an untitled project.
    if (ProjectPath.isEmpty())
        ProjectPath = pathIfUntitled;
    msaveClick();
}

void TForm1::attachEffectList(Tlistform* effectList)
{
    effectList_ = effectList;
    connect(effectList, &Tlistform::countTextChanged, this, &TForm1::setEffectCountText);
    connect(effectList, &Tlistform::previewRequested, this,
            [this](int effectSelIndex) { platform::runHandler("previewSlide", [&] { previewSlide(effectSelIndex); }); });
}

// ---- help -------------------------------------------------------------------------

void TForm1::HelpContentClick()
{
    const QString help = paths_.programFolder + QDir::separator() + QStringLiteral("help.html");
    // The help file beside the program opens when it exists; otherwise the tutorial web page
    // opens.
    if (QFileInfo(help).isFile())
        platform::openDocument(help);
    else
        platform::openWebAddress(productlinks::tutorialPage());
}

void TForm1::SupportClick() { platform::openWebAddress(productlinks::supportPage()); }

void TForm1::HomePageClick() { platform::openWebAddress(productlinks::homePage()); }

// ---- start-up ---------------------------------------------------------------------

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only shows the program itself asks for run FormShow; a show the window system makes, such as
    // a restore, skips it.
    if (!event->spontaneous())
        platform::runHandler("FormShow", [&] { FormShow(); });
}

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Runs only when activation moves to this window, not when it leaves.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        platform::runHandler("FormActivate", [&] { FormActivate(); });
}

void TForm1::FormShow()
{
    switch (activePage()) {
    // The page's list or memo gets the focus; other pages leave it as it is.
    case SlideShowPage: lv->setFocus(); break;
    case Scene3DPage: textu->setFocus(); break;
    case FlashPage: LMDMemo1->setFocus(); break;
    default: break;
    }
}

void TForm1::FormActivate()
{
    // The effect list pop-up closes when the main window becomes active again.
    if (effectList_ && effectList_->isVisible())
        effectList_->close();
}

void TForm1::centreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // frameGeometry includes the title bar and borders; expandedTo keeps at least the inner size
    // when the frame is not yet known.
    const QSize frame = frameGeometry().size().expandedTo(size());
    const QRect area = screen->geometry();
    // On a 1920 by 1080 screen at the origin, a 615 by 440 frame goes to 653, 320.
    move(area.x() + area.width() / 2 - frame.width() / 2, area.y() + area.height() / 2 - frame.height() / 2);
}
