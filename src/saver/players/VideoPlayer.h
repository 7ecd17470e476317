#pragma once

#include <QPointer>
#include <QRect>
#include <QString>

#include "platform/media/MediaPlayer.h"
#include "saver/players/SaverPlayer.h"

class QWidget;

// The video of a saver window or of the video test window: one video file
// drawn into a black panel at a display rectangle, started again from the
// beginning when it has played to its end and the project asks for that.
class VideoPlayer : public SaverPlayer {
public:
    // How often tick() looks whether the video has ended.
    static constexpr int TickMs = 20;

    // `displayRect`: where in the panel the video is drawn, at its display
    // shape, centred, black around.
    VideoPlayer(QWidget& panel, const QRect& displayRect);
    ~VideoPlayer() override;

    void setVideo(const QString& path, bool restartWhenFinished);
    void setDisplayRect(const QRect& rect) { displayRect_ = rect; } // from the next start()
    QString path() const { return path_; }

    // Opens the video, sets the display rectangle and plays; raises
    // platform::Failure when it cannot be opened, leaving the panel black.
    void start() override;
    // Plays the video again from its start once it has reached its end, when
    // the project asks for that.
    void tick() override;
    int tickInterval() const override { return TickMs; }
    void stop() override; // stops and closes the video
    void resize(const QSize& size) override; // the panel fills the window; the display rectangle stays
    int mouseMoveLimit() const override;

    MediaPlayer& mpl() { return *mpl_; }
    bool finished() const; // played to its end and not yet started again

private:
    QWidget& panel_;
    QRect displayRect_;
    QPointer<MediaPlayer> mpl_;
    QString path_;
    bool restart_ = true;
};

// Where a saver draws its video: the whole screen, or the top-left 154 by 113
// pixels of a preview.
QRect saverVideoRect(bool preview, const QSize& screenSize);
