#include "saver/OtherScreenShow.h"

#include <QTimer>

#include "platform/HandlerGuard.h"
#include "saver/players/OtherScreenPlayers.h"
#include "transitions/TransitionPicture.h"

OtherScreenShow::OtherScreenShow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(new TransitionPicture(this))
{
    setObjectName("OtherScreenShow");
    setAttribute(Qt::WA_QuitOnClose, false); // the program ends with the saver window
    setStyleSheet("QWidget#OtherScreenShow { background-color: black; }");
    setCursor(Qt::BlankCursor);
    // The window takes the mouse itself, so the saver sees input here as it sees it on its own window.
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture_->setCursor(Qt::BlankCursor);
    picture_->setEffectSpeed(1500);
}

OtherScreenShow::~OtherScreenShow() = default;

std::unique_ptr<OtherScreenShow> OtherScreenShow::make(SaverKind kind, const Project& project, QTimer& slideTimer,
                                                       std::shared_ptr<slideshow::SlideSequence> slides)
{
    std::unique_ptr<OtherScreenShow> show(new OtherScreenShow());
    SaverStage stage{show->picture_};
    stage.slides = std::move(slides);
    show->player_ = makeOtherScreenPlayer(kind, stage, project);
    // The 3D engine shows the scene on every screen itself: nothing of the saver's may cover it
    // there, not even a copy of a saver window shrunk out of sight.
    if (kind == SaverKind::Scene3D) {
        show->setAttribute(Qt::WA_DontShowOnScreen);
        return show;
    }
    if (!show->player_)
        return nullptr;
    // What loading the project does to the saver window's picture.
    show->picture_->setPictureSize(project.StretchToScreen ? TransitionPicture::apsStretch
                                                           : TransitionPicture::apsCenterBestFit);
    connect(&slideTimer, &QTimer::timeout, show.get(), &OtherScreenShow::tick);
    return show;
}

void OtherScreenShow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_ || !player_)
        return;
    started_ = true;
    platform::runHandler("OtherScreenShowStart", [&] { player_->start(); });
}

void OtherScreenShow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (player_)
        player_->resize(size());
}

void OtherScreenShow::tick()
{
    if (started_)
        platform::runHandler("OtherScreenShowTick", [&] { player_->tick(); });
}
