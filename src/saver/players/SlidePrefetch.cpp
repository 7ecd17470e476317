/*
 * Keeps one background decode, started by prepare and handed out by take; path, look and partner
 * together decide whether the held decode matches a request.
 */
#include "saver/players/SlidePrefetch.h"

#include <QtConcurrent/QtConcurrentRun>

SlidePrefetch::~SlidePrefetch()
{
    // The destructor waits so that no decode outlives the object.
    if (pending_.isValid())
        pending_.waitForFinished();
}

bool SlidePrefetch::holds(const QString& path, const SlideLook& look, const QString& partner) const
{
    return pending_.isValid() && path_ == path && look_ == look && partner_ == partner;
}

void SlidePrefetch::prepare(const QString& path, const SlideLook& look, const QString& partner)
{
    if (holds(path, look, partner))
        return;
    if (pending_.isValid())
        pending_.waitForFinished(); // at most one decode at a time, and one slide held
    path_ = path;
    partner_ = partner;
    look_ = look;
    pending_ = QtConcurrent::run([path, look, partner] { return prepareSlide(path, look, partner); });
}

PreparedSlide SlidePrefetch::take(const QString& path, const SlideLook& look, const QString& partner)
{
    PreparedSlide slide = holds(path, look, partner) ? pending_.result() : prepareSlide(path, look, partner);
    // Taking clears the held slide, so the next prepare always starts a new decode.
    pending_ = {};
    path_.clear();
    return slide;
}
