#include "platform/media/MediaPlayer.h"

#include <algorithm>
#include <utility>

#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/HandlerGuard.h"
#include "platform/media/MpegAudioDuration.h"
#include "platform/media/VideoShapeProbe.h"
#include "platform/media/VideoSurface.h"

namespace {

QString cannotOpen(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot open the media file \"%1\": %2").arg(path, reason);
}

} // namespace

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent) {}

MediaPlayer::~MediaPlayer() { release(); }

void MediaPlayer::open(const QString& path)
{
    if (loading_)
        platform::fail(cannotOpen(path, QStringLiteral("the player is still opening another file.")));
    close();
    const QFileInfo file(path);
    if (!file.isFile())
        platform::fail(cannotOpen(path, QStringLiteral("the file does not exist.")));

    // The audio output starts the media backend (GStreamer and its plugins): made with the
    // first file, so that a program that plays nothing never loads them.
    if (!audio_)
        audio_ = new QAudioOutput(this);
    player_ = new QMediaPlayer(this);
    player_->setAudioOutput(audio_);
    attachVideoOutput();
    player_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    const QString refusal = waitUntilLoaded(path);
    if (!refusal.isEmpty()) {
        release();
        platform::fail(cannotOpen(path, refusal));
    }
    fileName_ = path;
    // Stopping at the end leaves the backend short of the end by a frame or
    // so, and no longer at EndOfMedia; the player remembers it was there.
    // Some containers (MPEG program streams) give only an estimate of their
    // length; the end shows the true one.
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status != QMediaPlayer::EndOfMedia)
            return;
        ended_ = true;
        lengthSeenAtEnd_ = std::max(lengthSeenAtEnd_, player_->position());
    });
    shape_ = player_->hasVideo() ? media::probeVideoShape(path) : media::VideoShape{};
    showSurface(player_->hasVideo());
}

void MediaPlayer::openVideo(const QString& path)
{
    open(path);
    if (!hasVideo()) {
        close();
        platform::fail(cannotOpen(path, QStringLiteral("it holds no video.")));
    }
}

// Frames reach the surface on the user-interface thread. The connection's
// context is the sink, which goes with its player: frames still under way
// from a closed file are dropped with it.
void MediaPlayer::attachVideoOutput()
{
    if (!player_ || !surface_ || player_->videoSink())
        return;
    auto* sink = new QVideoSink(player_);
    connect(sink, &QVideoSink::videoFrameChanged, sink, [this](const QVideoFrame& frame) {
        if (surface_)
            surface_->present(frame);
    });
    player_->setVideoSink(sink);
}

void MediaPlayer::showSurface(bool shown)
{
    if (!surface_)
        return;
    surface_->clear();
    surface_->setShape(shape_);
    surface_->setVisible(shown);
    if (shown)
        surface_->raise();
}

void MediaPlayer::setDisplay(QWidget* panel)
{
    if (panel == display_ && (surface_ || !panel))
        return;
    delete surface_;
    display_ = panel;
    if (!panel)
        return;
    surface_ = new VideoSurface(panel);
    surface_->setDisplayRect(displayRect_);
    surface_->hide();
    if (isOpen()) {
        // The picture of a file already open moves to the new panel.
        attachVideoOutput();
        showSurface(player_->hasVideo());
    }
}

void MediaPlayer::setDisplayRect(const QRect& rect)
{
    displayRect_ = rect;
    if (surface_)
        surface_->setDisplayRect(rect);
}

bool MediaPlayer::hasVideo() const { return isOpen() && player_->hasVideo(); }

qint64 MediaPlayer::framesShown() const { return surface_ && isOpen() ? surface_->framesShown() : 0; }

// Lets events run until the medium has loaded with a known length, or has
// been refused, or the time is up. Returns why it did not load, or an empty
// text once it has.
QString MediaPlayer::waitUntilLoaded(const QString& path)
{
    QString firstError;
    bool lengthKnown = false;
    bool scanned = false;
    closedWhileLoading_ = false;
    scannedLength_ = 0;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);

    const auto check = [&] {
        const QMediaPlayer::MediaStatus status = player_->mediaStatus();
        if (status == QMediaPlayer::LoadedMedia && !scanned) {
            scanned = true;
            scanLength(path);
            if (scannedLength_ == 0 && player_->duration() <= 0)
                deadline.start(std::min(deadline.remainingTime(), kLengthGraceMs));
        }
        lengthKnown = status == QMediaPlayer::LoadedMedia && (scannedLength_ > 0 || player_->duration() > 0);
        if (lengthKnown || status == QMediaPlayer::InvalidMedia)
            loop.quit();
    };
    // The backend reports a refusal by several errors in a row; the first
    // one says the most.
    connect(player_, &QMediaPlayer::errorOccurred, &loop, [&](QMediaPlayer::Error, const QString& text) {
        if (firstError.isEmpty())
            firstError = text.isEmpty() ? QStringLiteral("the media backend refused it.") : text;
        loop.quit();
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, &loop, check);
    connect(player_, &QMediaPlayer::durationChanged, &loop, check);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);

    deadline.start(kOpenTimeoutMs);
    check();
    if (!lengthKnown && player_->mediaStatus() != QMediaPlayer::InvalidMedia
        && player_->error() == QMediaPlayer::NoError) {
        loading_ = &loop;
        const auto done = qScopeGuard([this] { loading_ = nullptr; });
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return firstError.isEmpty() ? refusal() : firstError;
}

// GStreamer learns the length of MPEG audio without a Xing/Info header only
// while playing it, and until then guesses from the nominal bitrate; the
// frames tell it exactly.
void MediaPlayer::scanLength(const QString& path)
{
    scannedLength_ = media::mpegAudioFileDurationMs(path).value_or(0);
}

// Why the medium is not loaded, when the wait is over without an error.
QString MediaPlayer::refusal() const
{
    if (closedWhileLoading_)
        return QStringLiteral("the player was closed while opening it.");
    if (player_->error() != QMediaPlayer::NoError || player_->mediaStatus() == QMediaPlayer::InvalidMedia)
        return player_->errorString().isEmpty() ? QStringLiteral("no decoder accepts it.") : player_->errorString();
    if (player_->mediaStatus() == QMediaPlayer::LoadedMedia)
        return {}; // loaded; a length the backend does not know yet follows while playing
    return QStringLiteral("it did not load within %1 seconds.").arg(kOpenTimeoutMs / 1000);
}

void MediaPlayer::play()
{
    if (!isOpen())
        platform::fail(QStringLiteral("Cannot play: no media file is open."));
    if (length() > 0 && position() >= length()) {
        // The backend's stop goes back to the start and waits there.
        ended_ = false;
        player_->stop();
    }
    player_->play();
}

void MediaPlayer::stop()
{
    if (isOpen() && player_->playbackState() == QMediaPlayer::PlayingState)
        player_->pause();
}

void MediaPlayer::close()
{
    if (loading_) {
        // The open in progress owns the player; it fails and releases it.
        closedWhileLoading_ = true;
        loading_->quit();
        return;
    }
    fileName_.clear();
    release();
}

void MediaPlayer::release()
{
    scannedLength_ = 0;
    lengthSeenAtEnd_ = 0;
    ended_ = false;
    showSurface(false);
    if (!player_)
        return;
    QMediaPlayer* const player = std::exchange(player_, nullptr);
    player->disconnect();
    player->stop();
    player->setAudioOutput(nullptr);
    delete player;
}

qint64 MediaPlayer::length() const
{
    if (!isOpen())
        return 0;
    const qint64 told = scannedLength_ > 0 ? scannedLength_ : std::max<qint64>(player_->duration(), 0);
    return std::max(told, lengthSeenAtEnd_);
}

// The program takes position >= length as the end of a medium, so the
// position reaches the length at the end and only there: the backend leaves
// it short of the length at the end of some media (an mp3 whose header
// promises more than it holds) and passes a length that was only estimated.
qint64 MediaPlayer::position() const
{
    if (!isOpen())
        return 0;
    if (ended_ || player_->mediaStatus() == QMediaPlayer::EndOfMedia)
        return length();
    const qint64 at = std::max<qint64>(player_->position(), 0);
    return length() > 0 ? std::min(at, length() - 1) : at;
}
