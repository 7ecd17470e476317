#include "saver/SaverWindow.h"

#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include "platform/HandlerGuard.h"
#include "platform/media/MediaPlayer.h"
#include "project/ColorRule.h"
#include "project/ValueForms.h"
#include "project/WindowTitle.h"
#include "music/MusicPlaylist.h"
#include "saver/OtherScreenShow.h"
#include "saver/SaverProject.h"
#include "saver/TScreenSaver.h"
#include "saver/players/SaverPlayer.h"
#include "saver/players/SlideSequence.h"
#include "saver/players/VideoPlayer.h"
#include "transitions/TransitionPicture.h"

namespace {

constexpr int kLayoutTickMs = 100;
constexpr int kMusicStepMs = 10;
constexpr int kVideoWatchMs = 20;

} // namespace

SaverWindow::SaverWindow(const RunContext& context) : context_(context)
{
    setObjectName("SaverWindow");
    ScreenSaver1 = new TScreenSaver(this);
    setStyleSheet("QWidget#SaverWindow { background-color: black; }");
    buildSurfaces();
    readSaverDescriptor();
    layOutSurface();
    loadProject();
}

SaverWindow::~SaverWindow() = default;

void SaverWindow::start() { ScreenSaver1->dispatch(context_.launch); }

// The slide surface fills the window; the other kinds show it black until their players run.
void SaverWindow::buildSurfaces()
{
    const SlideSurface surface = makeSlideSurface(this);
    Panel3 = surface.panel;
    im = surface.picture;

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(kLayoutTickMs);
    platform::onSignal(Timer1, &QTimer::timeout, this, "Timer1Timer", &SaverWindow::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(kMusicStepMs);
    platform::onSignal(Timer2, &QTimer::timeout, this, "Timer2Timer", &SaverWindow::Timer2Timer);
    mp2 = new MediaPlayer(this);
    mp2->setObjectName("mp2");
    SaverMusic = std::make_unique<MusicPlaylist>(*mp2, Timer2);
}

// A missing descriptor leaves the slide show and no exit flags; such a saver still ends on any
// input (see the exit handlers).
void SaverWindow::readSaverDescriptor()
{
    DescriptorRead = platform::runHandler("readDescriptor", [&] {
        Descriptor = readDescriptor(context_.paths.saverFolder + QDir::separator() + QStringLiteral("info2.dat"));
    });
}

void SaverWindow::layOutSurface()
{
    Panel3->show();
    Panel3->raise();
    im->show();
    im->setMouseTracking(true);
    im->installEventFilter(this);
    setMouseTracking(true);
    if (context_.launch.mode == RunMode::Preview)
        im->setCursor(Qt::ArrowCursor);
    if (kind() == SaverKind::Video)
        prepareVideoSurface();
}

void SaverWindow::prepareVideoSurface()
{
    videopanel = new QFrame(this);
    videopanel->setObjectName("videopanel");
    videopanel->setStyleSheet("QFrame#videopanel { background-color: black; }");
    videopanel->setGeometry(rect());
    videopanel->setCursor(Qt::BlankCursor);
    videopanel->installEventFilter(this);
    videopanel->show();
    videopanel->raise();
    Timer5 = new QTimer(this);
    Timer5->setObjectName("Timer5");
    Timer5->setInterval(kVideoWatchMs);
    platform::onSignal(Timer5, &QTimer::timeout, this, "Timer5Timer", &SaverWindow::Timer5Timer);
}

// The project copy goes to the player; the slide timer's first interval comes from it too, and
// every later one from the player.
void SaverWindow::loadProject()
{
    const QString copyPath = context_.paths.saverFolder + QDir::separator() + QStringLiteral("info.dat");
    setWindowTitle(SetTitleFromPath(copyPath, QDir::separator()));
    project_ = readSaverProject(context_.paths.saverFolder).project;
    platform::runHandler("showProjectOnPicture", [&] { showProjectOnPicture(); });
    slides_ = std::make_shared<slideshow::SlideSequence>(
        slideshow::SlideSequence::forProject(project_, slideshow::uniformRandom));
    player_ = makeSaverPlayer(kind(), saverStage(), project_);
    // A full-screen run plays on every screen, each driven by this window's slide timer and
    // taking its slides from the one order: the same slide on each, or the next one each.
    ScreenSaver1->otherScreenShow = [this]() -> std::unique_ptr<QWidget> {
        return OtherScreenShow::make(kind(), project_, *Timer1, slides_);
    };
    scheduleTick(firstSlideTickInterval(project_));
}

// The picture settings of the project on the slide surface; a number or colour the project
// does not hold as such leaves that setting as it was.
void SaverWindow::showProjectOnPicture()
{
    im->setPictureSize(project_.StretchToScreen ? TransitionPicture::apsStretch : TransitionPicture::apsCenterBestFit);
    if (const std::optional<int> speed = parseWholeNumber(project_.EffectDuration))
        im->setEffectSpeed(*speed);
    if (const std::optional<int> size = parseWholeNumber(project_.SlideEffectSize))
        im->setEffectSize(*size);
    if (const std::optional<colors::ColorValue> color = colors::colorFromText(project_.SlideBackground))
        im->setColor(colors::toQColor(*color));
}

// Where the players draw.
SaverStage SaverWindow::saverStage() const
{
    SaverStage stage{im};
    stage.window = const_cast<SaverWindow*>(this);
    stage.saverFolder = context_.paths.saverFolder;
    stage.preview = context_.launch.mode == RunMode::Preview;
    stage.confirmEnd = [this] { return ScreenSaver1->passwordAccepts(); };
    stage.slides = slides_;
    stage.videoPanel = videopanel;
    const QScreen* screen = QGuiApplication::primaryScreen();
    stage.videoRect = saverVideoRect(context_.launch.mode == RunMode::Preview, screen ? screen->size() : size());
    return stage;
}

// The one place the slide timer's interval is set.
void SaverWindow::scheduleTick(int milliseconds) { Timer1->start(milliseconds); }

void SaverWindow::Timer1Timer()
{
    if (!player_)
        return;
    player_->tick();
    scheduleTick(player_->tickInterval());
}

void SaverWindow::Timer2Timer() { SaverMusic->tick(); }

// ---- show and activation ---------------------------------------------------------------

void SaverWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        platform::runHandler("FormShow", [&] { FormShow(); });
}

void SaverWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && player_)
        platform::runHandler("FormActivate", [&] { player_->windowActivated(); });
}

// Music, player and watches each start on their own: a failure in one leaves the others running.
void SaverWindow::FormShow()
{
    if (Descriptor.exitOnMouse == u"1")
        LastMousePosition = QCursor::pos();
    platform::runHandler("musicStart", [&] { startMusic(); });
    if (!player_)
        return;
    platform::runHandler("playerStart", [&] { startPlayer(); });
    if (kind() == SaverKind::Flash)
        startFlashWatch();
}

void SaverWindow::startMusic()
{
    if (!project_.Music.isEmpty() && context_.launch.mode == RunMode::FullScreen && Descriptor.enableMusic == u"1")
        SaverMusic->start(project_.Music, project_.MusicRestart);
}

void SaverWindow::startPlayer()
{
    player_->start();
    if (kind() == SaverKind::Video)
        videoStarted();
}

// Runs only once the video has opened: a saver whose video cannot be opened shows a black
// panel that a key or a click still ends.
void SaverWindow::videoStarted()
{
    Timer5->start();
    VideoWatch.start(QCursor::pos());
    // The restart check runs at the player's pace from the start, not after a slide interval.
    scheduleTick(player_->tickInterval());
}

void SaverWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Panel3->setGeometry(rect());
    if (player_)
        player_->resize(Panel3->size());
    else
        im->setGeometry(Panel3->rect());
}
