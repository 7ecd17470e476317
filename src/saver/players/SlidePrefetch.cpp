#include "saver/players/SlidePrefetch.h"

#include <QtConcurrent/QtConcurrentRun>

#include "platform/pictures/PictureLoader.h"

SlidePrefetch::~SlidePrefetch()
{
    if (pending_.isValid())
        pending_.waitForFinished();
}

SlidePrefetch::Result SlidePrefetch::decode(const QString& path, QSize target)
{
    pictures::LoadedPicture loaded = pictures::loadPicture(path, target);
    return {loaded.image, loaded.error};
}

bool SlidePrefetch::holds(const QString& path, QSize target) const
{
    return pending_.isValid() && path_ == path && target_ == target;
}

void SlidePrefetch::prepare(const QString& path, QSize target)
{
    if (holds(path, target))
        return;
    if (pending_.isValid())
        pending_.waitForFinished(); // at most one decode at a time, and one picture held
    path_ = path;
    target_ = target;
    pending_ = QtConcurrent::run(&SlidePrefetch::decode, path, target);
}

QImage SlidePrefetch::take(const QString& path, QSize target, QString* error)
{
    Result result = holds(path, target) ? pending_.result() : decode(path, target);
    pending_ = {};
    path_.clear();
    if (error)
        *error = result.error;
    return result.image;
}
