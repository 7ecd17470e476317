#pragma once

#include <QString>
#include <QtGlobal>

#include "platform/media/VideoFrame.h"

// The playing of one media file by GStreamer, in a module of the program (pipeline/) that the
// media player loads with the first file it opens: GStreamer and its plugins are not needed by a
// run that plays nothing.
namespace media {

// What the pipeline tells its owner. Called on GStreamer's threads, never after the pipeline is
// destroyed.
class PipelineListener {
public:
    // Ready to play, paused at the start: streams and (mostly) the length are known.
    virtual void loaded() = 0;
    // The first error says the most; the pipeline is useless after one.
    virtual void failed(const QString& reason) = 0;
    virtual void ended() = 0;
    virtual void lengthChanged() = 0;
    // A frame is due on screen now.
    virtual void frameDue(const VideoFrame& frame) = 0;

protected:
    ~PipelineListener() = default;
};

// Made paused: it loads on its own and tells the listener when it has.
class MediaPipeline {
public:
    // Stops, and waits until GStreamer's threads have left the listener.
    virtual ~MediaPipeline() = default;

    virtual void play() = 0;
    virtual void pause() = 0;
    // Back to the start, playing or paused as before.
    virtual void rewind() = 0;
    // In milliseconds; -1 while not known.
    virtual qint64 position() const = 0;
    virtual qint64 length() const = 0;
    virtual bool hasVideo() const = 0;
};

// The module's one entry point: a pipeline for the file at `path`, or nullptr and the reason in
// `*problem` when GStreamer cannot be started.
using OpenMediaPipeline = MediaPipeline* (*)(const QString& path, PipelineListener* listener, QString* problem);
inline constexpr char kOpenMediaPipelineSymbol[] = "lumarqOpenMediaPipeline";

} // namespace media
