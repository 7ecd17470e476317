#pragma once

#include <QImage>
#include <QString>

// Caps that keep a hostile or broken picture file from making the program
// allocate without bound. Every decoder checks the declared dimensions against
// them before it allocates the picture.
namespace pictures {

inline constexpr int kMaxSide = 40000;
inline constexpr qint64 kMaxPixels = 512LL * 1024 * 1024;
// The largest decoded picture at four bytes a pixel, in the unit of
// QImageReader::setAllocationLimit (megabytes).
inline constexpr int kAllocationLimitMb = int(kMaxPixels * 4 / (1024 * 1024));
// Picture files are read whole; nothing legitimate comes near this.
inline constexpr qint64 kMaxFileBytes = qint64(kAllocationLimitMb) * 1024 * 1024;

// The limit a picture of these (positive) dimensions exceeds, as the end of a
// sentence ("more than the limit of ..."); empty when it exceeds none.
QString exceededLimit(qint64 width, qint64 height);

// An empty text when a picture of these dimensions may be decoded, otherwise
// the reason it may not, naming the one limit it exceeds.
QString checkDimensions(qint64 width, qint64 height);

// A picture of the given size after checkDimensions; on refusal or when the
// memory is not there, a null image and the reason in `error`.
QImage allocatePicture(qint64 width, qint64 height, QImage::Format format, QString* error);

} // namespace pictures
