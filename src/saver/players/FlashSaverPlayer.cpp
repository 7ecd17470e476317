#include "saver/players/FlashSaverPlayer.h"

#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/flash/FlashPlayer.h"
#include "saver/SaverFolder.h"
#include "saver/ExitRules.h"

namespace {

// Nothing to step: the slide timer of the window only needs a slow, harmless beat.
constexpr int kIdleTickMs = 1000;

QString qualityOfIndex(int index)
{
    switch (index) {
    case 0: return QStringLiteral("High");
    case 1: return QStringLiteral("Low");
    default: return {};
    }
}

} // namespace

void setUpFlashMovie(platform::FlashPlayer& control, const QString& moviePath, const Project& project)
{
    control.setMovie(moviePath);
    control.stopPlay();
    control.stop();
    control.rewind();
    control.setLoop(project.FlashRestart);
    control.setMenu(project.FlashPopupMenu);
    if (const QString quality = qualityOfIndex(project.FlashQuality); !quality.isEmpty())
        control.setQuality2(quality);
    control.play();
}

FlashSaverPlayer::FlashSaverPlayer(QWidget& window, const QString& moviePath, const Project& project)
    : window_(window), moviePath_(moviePath), project_(project)
{
    flashpanel_ = new QWidget(&window);
    flashpanel_->setObjectName("flashpanel");
    flashpanel_->setStyleSheet("QWidget#flashpanel { background-color: black; }");
    flashpanel_->setAttribute(Qt::WA_StyledBackground);
    flashpanel_->hide();
    sf_ = new platform::FlashPlayer(flashpanel_);
    sf_->setObjectName("sf");
    // Black, as the window around it, until the movie's first frame: never the grey of a
    // plain window for the seconds the movie takes to load.
    QPalette black = sf_->palette();
    black.setColor(QPalette::Window, Qt::black);
    sf_->setPalette(black);
    auto* fill = new QVBoxLayout(flashpanel_);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(sf_);
    if (!moviePath_.isEmpty())
        sf_->prepareEngine(); // the engine starts while the window is still being made
}

FlashSaverPlayer::~FlashSaverPlayer() { delete flashpanel_; }

void FlashSaverPlayer::start()
{
    sf_->setCursorHidden(true);
    layOut();
    setUpFlashMovie(*sf_, moviePath_, project_);
}

int FlashSaverPlayer::tickInterval() const { return kIdleTickMs; }

void FlashSaverPlayer::stop() { sf_->stopPlay(); }

void FlashSaverPlayer::resize(const QSize& size)
{
    flashpanel_->setGeometry(QRect(QPoint(0, 0), size));
}

int FlashSaverPlayer::mouseMoveLimit() const { return exitrules::WatchMoveLimit; }

void FlashSaverPlayer::windowActivated()
{
    sf_->setCursorHidden(true);
    layOut();
}

void FlashSaverPlayer::layOut()
{
    resize(window_.size());
    flashpanel_->show();
    flashpanel_->raise();
    sf_->show();
    flashpanel_->update();
}
