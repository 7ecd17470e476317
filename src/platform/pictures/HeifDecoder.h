#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace pictures {

// HEIF pictures (.heic, .heif: HEVC inside, as phones write them) and AVIF
// (AV1 inside), through libheif: the primary picture, with the rotation and
// mirroring the file records (irot, imir) applied and alpha kept. The size the
// file declares is checked against the limits of PictureLimits.h before
// anything is decoded. libheif lives in a module of the program, loaded with the
// first such picture. Returns a null image and the reason in `*error` for a
// damaged file, a missing decoder (or libheif itself) or a picture over the limits.
QImage decodeHeif(QByteArrayView bytes, QString* error);

// The TIFF structure of the primary picture's Exif item; empty when the file
// has none, is damaged, or libheif cannot be loaded.
QByteArray heifExifTiff(QByteArrayView bytes);

} // namespace pictures
