#pragma once

#include <QMutex>
#include <QObject>

#include <functional>

#include "platform/media/MediaPipeline.h"

// Carries what a media pipeline tells from GStreamer's threads to the thread the relay lives in,
// where the handlers run. What is still under way when the relay is destroyed is dropped with it.
// Frames are not queued: one that arrives while the last is still on its way replaces it.
class PipelineRelay : public QObject, public media::PipelineListener {
public:
    struct Handlers {
        std::function<void()> loaded;
        std::function<void(const QString& reason)> failed;
        std::function<void()> ended;
        std::function<void()> lengthChanged;
        std::function<void(const media::VideoFrame& frame)> frameDue;
    };

    PipelineRelay(Handlers handlers, QObject* parent);

    void loaded() override;
    void failed(const QString& reason) override;
    void ended() override;
    void lengthChanged() override;
    void frameDue(const media::VideoFrame& frame) override;

private:
    void post(std::function<void()> call);
    void deliverFrame();

    const Handlers handlers_;
    QMutex frameLock_;
    media::VideoFrame nextFrame_; // valid while a delivery is under way
};
