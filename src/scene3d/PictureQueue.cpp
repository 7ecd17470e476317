/*
 * Decodes texture pictures ahead of use on a private thread pool. The constructor submits the
 * first window_ entries. Each take hands out the oldest future and submits one more, so up to
 * window_ entries stay submitted and untaken until the list runs out.
 */
#include "scene3d/PictureQueue.h"

#include <QThread>

#include <algorithm>
#include <cassert>
#include <memory>

#include "scene3d/TextureDecode.h"

namespace textures {

int PictureQueue::defaultWorkers() { return std::clamp(QThread::idealThreadCount(), 1, 4); }

PictureQueue::PictureQueue(QStringList sources, int workers)
    : sources_(std::move(sources)), window_(std::max(workers, 1) + 1)
{
    pool_.setMaxThreadCount(std::max(workers, 1));
    while (submitted_ < sources_.size() && submitted_ < window_)
        submitNext();
}

PictureQueue::~PictureQueue()
{
    pool_.clear();
    pool_.waitForDone();
}

void PictureQueue::submitNext()
{
    // The task is held in a shared_ptr so the pool's copyable lambda can run it while its future
    // stays here.
    auto decode = std::make_shared<std::packaged_task<pictures::LoadedPicture()>>(
        [source = sources_[submitted_]] { return loadEntry(source); });
    ahead_.push_back(decode->get_future());
    pool_.start([decode] { (*decode)(); });
    ++submitted_;
}

pictures::LoadedPicture PictureQueue::take(int index)
{
    assert(index == taken_ && !ahead_.empty());
    (void)index;
    std::future<pictures::LoadedPicture> next = std::move(ahead_.front());
    ahead_.pop_front();
    ++taken_;
    if (submitted_ < sources_.size())
        submitNext();
    return next.get();
}

} // namespace textures
