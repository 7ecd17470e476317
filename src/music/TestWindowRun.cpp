/*
 * Gives each test window its own media player and music playlist, and runs the window modally over
 * the whole screen. The player is a child of the window, so Qt deletes it with the window, while
 * the playlist is owned here. runFullScreen pumps events until the window is hidden.
 */
#include "music/TestWindowRun.h"

#include <QEventLoop>
#include <QWidget>

#include "music/MusicPlaylist.h"
#include "platform/HandlerGuard.h"
#include "platform/media/MediaPlayer.h"
#include "project/Project.h"

TestWindowRun::TestWindowRun(QWidget& window, QTimer* musicTimer)
    : window_(window), mp_(new MediaPlayer(&window)), music_(std::make_unique<MusicPlaylist>(*mp_, musicTimer))
{
    mp_->setObjectName("mp");
}

TestWindowRun::~TestWindowRun() = default;

void TestWindowRun::startMusic(const Project& project) { music_->start(project.Music, project.MusicRestart); }

void TestWindowRun::runFullScreen(const QRect& geometry, const std::function<void()>& formShow)
{
    window_.setWindowModality(Qt::ApplicationModal);
    window_.setGeometry(geometry);
    window_.showFullScreen();
    window_.raise();
    window_.activateWindow();
    window_.setFocus();
    // An error in formShow is discarded, and the loop below still runs.
    platform::runHandler("FormShow", formShow);
    QEventLoop loop;
    // The window's destruction wakes the wait, so the loop's condition is checked again.
    QObject::connect(&window_, &QObject::destroyed, &loop, &QEventLoop::quit);
    while (window_.isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}
