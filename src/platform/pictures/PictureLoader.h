#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

// Loading a picture file for the slide list, the players and the textures.
namespace pictures {

struct LoadedPicture {
    QImage image;  // null on failure
    QString error; // empty on success; a sentence naming the file and the reason
    QDateTime taken; // when the photo was taken, from its EXIF block; invalid where it does not say

    bool ok() const { return error.isEmpty(); }
};

// Loads the picture at `path` with the decoder of its extension's format
// (PictureFormats.h; any letter case). The content is not sniffed: a file
// that is not what its extension says fails. With a non-empty `targetSize`,
// a larger picture comes back reduced to the smallest size that keeps its
// aspect ratio and covers the target (PictureScaling.h). The orientation a
// JPEG or TIFF file records is applied. A missing, unreadable, truncated or
// oversized file, or one of an unknown format, gives a null image and an
// error text. The date the photo was taken comes with it (ExifDate.h).
LoadedPicture loadPicture(const QString& path, QSize targetSize = {});

} // namespace pictures
