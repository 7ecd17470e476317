#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

// The orientation a JPEG file records in its EXIF segment, read tolerantly:
// writers store the Orientation tag as SHORT, as the standard says, but also
// as LONG, BYTE or a signed type, and other viewers honour all of them.
namespace pictures {

// The TIFF structure of the JPEG's APP1 "Exif" segment (a view into `jpeg`);
// empty when there is none before the picture data.
QByteArrayView jpegExifTiff(const QByteArray& jpeg);

// The EXIF orientation (1 to 8) of the first Orientation tag in the JPEG's
// APP1 "Exif" segment; 0 when there is none or it is not one of the eight.
int jpegExifOrientation(const QByteArray& jpeg);

// The same from an EXIF block's TIFF structure (starting with "II" or "MM").
int tiffExifOrientation(QByteArrayView tiff);

// `image` turned and mirrored so that a picture stored with EXIF orientation
// `orientation` shows upright. Values other than 2 to 8 leave it as it is.
QImage applyExifOrientation(const QImage& image, int orientation);

} // namespace pictures
