#pragma once

#include <QStringList>
#include <QThreadPool>

#include <deque>
#include <future>

#include "platform/pictures/PictureLoader.h"

namespace textures {

// The pictures of a texture list decoded ahead, a few at once, and handed out in list
// order. Decoding a camera photo is most of an entry's work and needs nothing of the
// entries before it, so it runs on a small pool of its own; at most `workers + 1`
// pictures are decoding or waiting at any time, whatever the length of the list.
class PictureQueue {
public:
    explicit PictureQueue(QStringList sources, int workers = defaultWorkers());
    ~PictureQueue(); // waits for the decodes under way and drops the rest
    PictureQueue(const PictureQueue&) = delete;
    PictureQueue& operator=(const PictureQueue&) = delete;

    // The picture of entry `index`, waiting for its decode. Entries are taken once each, in
    // order from 0.
    pictures::LoadedPicture take(int index);

    // One worker a core, at least one and no more than four.
    static int defaultWorkers();

private:
    void submitNext();

    QStringList sources_;
    QThreadPool pool_;
    std::deque<std::future<pictures::LoadedPicture>> ahead_;
    int window_;
    int submitted_ = 0;
    int taken_ = 0;
};

} // namespace textures
