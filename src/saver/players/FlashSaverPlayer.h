#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/flash/FlashPlayer.h"

#include "saver/players/SaverPlayer.h"


// The Flash movie of a saver window or of the Flash test window: a panel that fills the
// window with the Flash control `sf` filling the panel, the movie set up from the project's
// options. The window watches the mouse; the movie plays on its own.
class FlashSaverPlayer : public SaverPlayer {
public:
    // `window` holds the panel; `moviePath` is the movie to play.
    FlashSaverPlayer(QWidget& window, const QString& moviePath, const Project& project);
    ~FlashSaverPlayer() override;

    void start() override;          // the panel laid out, then the movie set up and played
    void tick() override {}         // the movie plays on its own
    int tickInterval() const override;
    void stop() override;           // StopPlay: the movie holds its frame
    void resize(const QSize& size) override;
    int mouseMoveLimit() const override;
    void windowActivated() override; // the Flash re-layout

    platform::FlashPlayer& control() { return *sf_; }
    QWidget& panel() { return *flashpanel_; }
    QString moviePath() const { return moviePath_; }

private:
    void layOut();

    QWidget& window_;
    QPointer<QWidget> flashpanel_;
    QPointer<platform::FlashPlayer> sf_;
    QString moviePath_;
    Project project_;
};

// Movie set-up, shared by the saver window and the test window: the movie, stopped and
// rewound, then Loop, Menu and Quality2 from the project's Flash options, then Play.
void setUpFlashMovie(platform::FlashPlayer& control, const QString& moviePath, const Project& project);

