/*
 * Runs loadPicture on a pool thread and, through a future watcher, calls the latest delivery on
 * this object's thread once the decode finishes.
 */
#include "editing/PictureDecode.h"

#include <QtConcurrent/QtConcurrentRun>

PictureDecode::PictureDecode(QObject* parent) : QObject(parent)
{
    connect(&watcher_, &QFutureWatcher<pictures::LoadedPicture>::finished, this, &PictureDecode::finished);
}

PictureDecode::~PictureDecode() { watcher_.waitForFinished(); }

void PictureDecode::request(const QString& path, QSize targetSize, Delivery deliver)
{
    deliver_ = std::move(deliver);
    pending_ = true;
    // Setting a new future drops the delivery of the one before.
    watcher_.setFuture(QtConcurrent::run([path, targetSize] { return pictures::loadPicture(path, targetSize); }));
}

void PictureDecode::finished()
{
    // A result that was cancelled or already delivered is dropped here.
    if (!pending_)
        return;
    pending_ = false;
    if (deliver_)
        deliver_(watcher_.result());
}
