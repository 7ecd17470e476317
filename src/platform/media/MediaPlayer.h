#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

#include "platform/media/MediaPipeline.h"
#include "platform/media/MusicPlayerPort.h"
#include "platform/media/VideoShape.h"
#include "platform/media/VideoSurface.h"

class QEventLoop;
class PipelineRelay;

// The program's media player: one file at a time, opened by name, played,
// stopped and closed, polled for position and length in milliseconds.
// Plays music (.wav, .mp3, and .mid through GStreamer's FluidSynth element
// with Debian's General MIDI sound font) and video (.avi, .mp4, .mkv,
// .webm, .mov, .mpg, .mpeg, .wmv: whatever the installed GStreamer decoders
// take) through GStreamer's playbin, in a module loaded with the first file.
// Without a sound device the sound goes to a sink that keeps real time.
// A video is drawn into the display panel, when one is set, at the
// display rectangle; music plays the same with or without a panel.
//
// Errors are raised as platform::Failure, like the rest of the platform
// layer: opening a file that is missing or that no decoder accepts (or, for
// openVideo(), that holds no video), and playing while nothing is open. Not
// to be destroyed while open() waits.
class MediaPlayer : public QObject, public MusicPlayerPort {
    Q_OBJECT
public:
    // How long open() waits for the medium to load before giving up.
    static constexpr int kOpenTimeoutMs = 5000;
    // How long it waits for a length that GStreamer did not know at load.
    static constexpr int kLengthGraceMs = 1000;

    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    // Closes what is open, then loads `path` and returns once its length is
    // known. Events keep being processed meanwhile (user input excepted), so
    // timers may fire during the wait; a close() from one of them makes the
    // open fail.
    void open(const QString& path) override;
    // open(), and fails like it when the medium has no picture.
    void openVideo(const QString& path);
    // Plays from the position; once the medium has played to its end, from
    // its start again.
    void play() override;
    // Halts playback where it stands; play() goes on from there.
    void stop() override;
    void close() override;

    bool isOpen() const { return !fileName_.isEmpty(); }
    QString fileName() const { return fileName_; }
    // What GStreamer tells; once the medium has played to its end, at
    // least where that end was.
    qint64 length() const override;
    // Reaches length() exactly once the medium has played to its end, and
    // stays there until it is played again.
    qint64 position() const override;

    // The panel a video is drawn into; nullptr (the start): none, the video's
    // sound still plays. The picture lives in a child of the panel that is
    // shown while a medium with a picture is open.
    void setDisplay(QWidget* panel);
    QWidget* display() const { return display_; }
    // Where in the panel, in its coordinates: the video keeps its display
    // shape inside it (sample aspect ratio and rotation applied), centred,
    // black around. An empty rectangle (the start): the whole panel. Kept
    // from file to file.
    void setDisplayRect(const QRect& rect);
    QRect displayRect() const { return displayRect_; }

    bool hasVideo() const;
    // Frames drawn since the medium was opened (frames the decoder delivered
    // faster than they could be drawn are not counted).
    qint64 framesShown() const;

private:
    void startPipeline(const QString& path);
    QString waitUntilLoaded(const QString& path);
    void scanLength(const QString& path);
    QString refusal() const;
    void release();
    void showSurface(bool shown);
    void pipelineFailed(const QString& reason);
    void pipelineEnded();
    void showFrame(const media::VideoFrame& frame);

    // A fresh pipeline and relay for every file: a refused file keeps
    // reporting errors for a while, and they must not land on the next one.
    std::unique_ptr<media::MediaPipeline> pipeline_;
    PipelineRelay* relay_ = nullptr; // destroyed after its pipeline
    QString fileName_;
    bool loaded_ = false;
    QString firstError_;
    bool hasVideo_ = false;
    // The length found by walking the frames of MPEG audio; 0 for other media,
    // whose length GStreamer tells.
    qint64 scannedLength_ = 0;
    bool ended_ = false; // played to the end, not started again since
    qint64 lengthSeenAtEnd_ = 0;
    QEventLoop* loading_ = nullptr;
    std::function<void()> loadingProgress_; // while open() waits: looks whether it may stop
    bool closedWhileLoading_ = false;
    QPointer<QWidget> display_;
    QPointer<VideoSurface> surface_;
    QRect displayRect_;
    media::VideoShape shape_; // of the file open
};
