/*
 * Posts each pipeline callback as a queued call on the relay, so it runs in the relay's thread and
 * is dropped with it. Frames instead share one locked slot.
 */
#include "platform/media/PipelineRelay.h"

#include <utility>

PipelineRelay::PipelineRelay(Handlers handlers, QObject* parent) : QObject(parent), handlers_(std::move(handlers)) {}

void PipelineRelay::post(std::function<void()> call)
{
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void PipelineRelay::loaded()
{
    post(handlers_.loaded);
}

void PipelineRelay::failed(const QString& reason)
{
    post([this, reason] { handlers_.failed(reason); });
}

void PipelineRelay::ended()
{
    post(handlers_.ended);
}

void PipelineRelay::lengthChanged()
{
    post(handlers_.lengthChanged);
}

void PipelineRelay::frameDue(const media::VideoFrame& frame)
{
    QMutexLocker lock(&frameLock_);
    // A valid slot means a delivery is already posted; the new frame replaces it without a second
    // post.
    const bool underWay = nextFrame_.isValid();
    nextFrame_ = frame;
    if (!underWay)
        post([this] { deliverFrame(); });
}

void PipelineRelay::deliverFrame()
{
    media::VideoFrame frame;
    {
        QMutexLocker lock(&frameLock_);
        // The swap leaves the slot invalid, so the next frameDue() posts again.
        std::swap(frame, nextFrame_);
    }
    handlers_.frameDue(frame);
}
