#include "platform/media/MediaPlayer.h"

#include <algorithm>

#include <QDebug>
#include <QEventLoop>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

#include "platform/EmbeddedModule.h"
#include "platform/HandlerGuard.h"
#include "platform/media/MpegAudioDuration.h"
#include "platform/media/PipelineRelay.h"
#include "platform/media/VideoShapeProbe.h"
#include "platform/media/VideoSurface.h"

namespace {

QString cannotOpen(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot open the media file \"%1\": %2").arg(path, reason);
}

// GStreamer and its plugins load with the module, when the first file is opened.
const platform::ModuleEntry<media::OpenMediaPipeline>& pipelineModule()
{
    static const platform::ModuleEntry<media::OpenMediaPipeline> module(
        QStringLiteral(":/media/pipeline/liblumarq_media_pipeline.so"), media::kOpenMediaPipelineSymbol);
    return module;
}

} // namespace

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent) {}

MediaPlayer::~MediaPlayer() { release(); }

void MediaPlayer::open(const QString& path)
{
    if (loading_)
        platform::fail(cannotOpen(path, QStringLiteral("the player is still opening another file.")));
    close();
    if (!QFileInfo(path).isFile())
        platform::fail(cannotOpen(path, QStringLiteral("the file does not exist.")));
    startPipeline(path);
    const QString refusal = waitUntilLoaded(path);
    if (!refusal.isEmpty()) {
        release();
        platform::fail(cannotOpen(path, refusal));
    }
    fileName_ = path;
    hasVideo_ = pipeline_->hasVideo();
    shape_ = hasVideo_ ? media::probeVideoShape(path) : media::VideoShape{};
    showSurface(hasVideo_);
}

void MediaPlayer::openVideo(const QString& path)
{
    open(path);
    if (!hasVideo()) {
        close();
        platform::fail(cannotOpen(path, QStringLiteral("it holds no video.")));
    }
}

void MediaPlayer::startPipeline(const QString& path)
{
    const auto& module = pipelineModule();
    if (!module.entry) {
        if (qEnvironmentVariableIntValue("LUMARQ_DEBUG") == 1)
            qWarning().noquote() << "Media pipeline:" << module.problem;
        platform::fail(cannotOpen(path, QStringLiteral("GStreamer cannot be loaded (%1).").arg(module.problem)));
    }
    const auto progress = [this] {
        if (loadingProgress_)
            loadingProgress_();
    };
    relay_ = new PipelineRelay({[this, progress] {
                                    loaded_ = true;
                                    progress();
                                },
                                [this, progress](const QString& reason) {
                                    pipelineFailed(reason);
                                    progress();
                                },
                                [this] { pipelineEnded(); }, progress,
                                [this](const media::VideoFrame& frame) { showFrame(frame); }},
                               this);
    QString problem;
    pipeline_.reset(module.entry(path, relay_, &problem));
    if (!pipeline_) {
        release();
        platform::fail(cannotOpen(path, problem));
    }
}

// An error after loading ends the medium where it stands, so that what plays it goes on.
void MediaPlayer::pipelineFailed(const QString& reason)
{
    if (firstError_.isEmpty())
        firstError_ = reason.isEmpty() ? QStringLiteral("GStreamer refused it.") : reason;
    if (loaded_ && !fileName_.isEmpty())
        pipelineEnded();
}

// Stopping at the end leaves the pipeline where it ended; the player
// remembers it was there. Some containers (MPEG program streams) give only an
// estimate of their length; the end shows the true one.
void MediaPlayer::pipelineEnded()
{
    ended_ = true;
    lengthSeenAtEnd_ = std::max(lengthSeenAtEnd_, pipeline_->position());
}

void MediaPlayer::showFrame(const media::VideoFrame& frame)
{
    if (surface_)
        surface_->present(frame);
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
    if (isOpen())
        showSurface(hasVideo_); // the picture of a file already open moves to the new panel
}

void MediaPlayer::setDisplayRect(const QRect& rect)
{
    displayRect_ = rect;
    if (surface_)
        surface_->setDisplayRect(rect);
}

bool MediaPlayer::hasVideo() const { return isOpen() && hasVideo_; }

qint64 MediaPlayer::framesShown() const { return surface_ && isOpen() ? surface_->framesShown() : 0; }

// Lets events run until the medium has loaded with a known length, or has
// been refused, or the time is up. Returns why it did not load, or an empty
// text once it has.
QString MediaPlayer::waitUntilLoaded(const QString& path)
{
    bool scanned = false;
    closedWhileLoading_ = false;
    scannedLength_ = 0;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);

    loadingProgress_ = [&] {
        if (!firstError_.isEmpty()) {
            loop.quit();
            return;
        }
        if (!loaded_)
            return;
        if (!scanned) {
            scanned = true;
            scanLength(path);
            if (scannedLength_ == 0 && pipeline_->length() <= 0)
                deadline.start(std::min(deadline.remainingTime(), kLengthGraceMs));
        }
        if (scannedLength_ > 0 || pipeline_->length() > 0)
            loop.quit();
    };
    loading_ = &loop;
    const auto done = qScopeGuard([this] {
        loading_ = nullptr;
        loadingProgress_ = nullptr;
    });
    deadline.start(kOpenTimeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return refusal();
}

// GStreamer learns the length of MPEG audio without a Xing/Info header only
// while playing it, and until then guesses from the nominal bitrate; the
// frames tell it exactly.
void MediaPlayer::scanLength(const QString& path)
{
    scannedLength_ = media::mpegAudioFileDurationMs(path).value_or(0);
}

// Why the medium is not loaded, when the wait is over.
QString MediaPlayer::refusal() const
{
    if (closedWhileLoading_)
        return QStringLiteral("the player was closed while opening it.");
    if (!firstError_.isEmpty())
        return firstError_;
    if (loaded_)
        return {}; // a length GStreamer does not know yet follows while playing
    return QStringLiteral("it did not load within %1 seconds.").arg(kOpenTimeoutMs / 1000);
}

void MediaPlayer::play()
{
    if (!isOpen())
        platform::fail(QStringLiteral("Cannot play: no media file is open."));
    if (length() > 0 && position() >= length()) {
        ended_ = false;
        pipeline_->rewind();
    }
    pipeline_->play();
}

void MediaPlayer::stop()
{
    if (isOpen())
        pipeline_->pause();
}

void MediaPlayer::close()
{
    if (loading_) {
        // The open in progress owns the pipeline; it fails and releases it.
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
    loaded_ = false;
    hasVideo_ = false;
    firstError_.clear();
    showSurface(false);
    pipeline_.reset();
    // Deleted at once, not later: what the pipeline told and is still under way goes with it.
    delete relay_;
    relay_ = nullptr;
}

qint64 MediaPlayer::length() const
{
    if (!isOpen())
        return 0;
    const qint64 told = scannedLength_ > 0 ? scannedLength_ : std::max<qint64>(pipeline_->length(), 0);
    return std::max(told, lengthSeenAtEnd_);
}

// The program takes position >= length as the end of a medium, so the
// position reaches the length at the end and only there: GStreamer leaves
// it short of the length at the end of some media (an mp3 whose header
// promises more than it holds) and passes a length that was only estimated.
qint64 MediaPlayer::position() const
{
    if (!isOpen())
        return 0;
    if (ended_)
        return length();
    const qint64 at = std::max<qint64>(pipeline_->position(), 0);
    return length() > 0 ? std::min(at, length() - 1) : at;
}
