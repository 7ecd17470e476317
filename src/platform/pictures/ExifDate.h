#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>

#include <optional>

// When a photo was taken, as the camera wrote it into the photo's EXIF block.
namespace pictures {

// The EXIF DateTimeOriginal of a TIFF structure (starting with "II" or "MM"),
// or DateTimeDigitized where only that is given, as the camera's local time.
// None when neither is there or it is no real date ("0000:00:00 00:00:00",
// blanks, a damaged block).
std::optional<QDateTime> exifDateTaken(QByteArrayView tiff);

// The same for a picture file's bytes: the EXIF block of a JPEG, a TIFF file
// itself, or the Exif item of a HEIF file (through the HEIF decoder's module).
std::optional<QDateTime> pictureDateTaken(const QByteArray& file);

} // namespace pictures
