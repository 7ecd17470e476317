#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace pictures {

// Decodes `bytes` with Qt's image reader for `qtFormat` ("jpeg", "png", ...),
// never guessing another format from the content. Refuses pictures over the
// limits of PictureLimits.h before decoding (for JPEG, which scales in the
// DCT, the limits apply to the size decoded at the reduced scale), decodes at
// a reduced scale when `targetSize` allows it (PictureScaling.h), and applies
// the orientation the file records (EXIF; for JPEG read by ExifOrientation.h).
// Of a multi-picture file the first picture is read, except for icons, where
// the largest is. `name` is the format as error texts call it.
QImage decodeWithQt(const QByteArray& bytes, const char* qtFormat, const QString& name, QSize targetSize,
                    QString* error);

} // namespace pictures
