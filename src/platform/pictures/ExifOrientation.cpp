/*
 * Reads the EXIF Orientation value and applies it to an image. jpegExifTiff walks JPEG segments to
 * the payload of the APP1 "Exif" segment. orientationInTiff searches the first image directory of
 * that TIFF structure for tag 0x0112 and accepts any integer field type. applyExifOrientation
 * turns a value from 2 to 8 into a mirroring plus, for 5 to 8, a quarter turn.
 */
#include "platform/pictures/ExifOrientation.h"

#include "platform/pictures/TiffView.h"

#include <QTransform>

#include <optional>

namespace pictures {
namespace {

constexpr quint16 kOrientationTag = 0x0112;
// The segment walk gives up after this many markers, counting fill bytes.
constexpr int kMaxSegmentsBeforeScan = 64;

// The value of an Orientation entry whose field type is one of the integer
// types; the value sits at the start of the entry's four-byte value field.
std::optional<qint64> integerValue(const TiffView& tiff, qsizetype valueField, quint32 type)
{
    // The value is read from the start of the four-byte field for every type. A signed value such
    // as SSHORT −1 stays negative and fails the later 1-to-8 check. An SBYTE is read unsigned, so
    // 0xFF becomes 255 and fails that check too.
    switch (type) {
    case 1: // BYTE
    case 6: // SBYTE
        return tiff.u8(valueField);
    case 3: // SHORT
        return tiff.u16(valueField);
    case 8: // SSHORT
        if (const auto v = tiff.u16(valueField))
            return qint16(*v);
        return std::nullopt;
    case 4: // LONG
        return tiff.u32(valueField);
    case 9: // SLONG
        if (const auto v = tiff.u32(valueField))
            return qint32(*v);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

int orientationInTiff(const char* data, qsizetype size)
{
    if (size < 8)
        return 0;
    const QByteArray order(data, 2);
    if (order != "II" && order != "MM")
        return 0;
    const TiffView tiff(data, size, order == "MM");
    // The TIFF magic 42 must follow the byte-order mark.
    if (tiff.u16(2) != 42u)
        return 0;
    const auto directory = tiff.u32(4);
    const auto count = directory ? tiff.u16(*directory) : std::nullopt;
    if (!count)
        return 0;
    for (quint32 i = 0; i < *count; ++i) {
        const qsizetype entry = qsizetype(*directory) + 2 + 12 * qsizetype(i);
        const auto tag = tiff.u16(entry);
        const auto type = tiff.u16(entry + 2);
        const auto values = tiff.u32(entry + 4);
        // An entry that runs past the end of the block ends the search with 0.
        if (!tag || !type || !values)
            return 0;
        // Only the first Orientation entry with at least one value decides; any later one is never
        // looked at.
        if (*tag != kOrientationTag || *values < 1)
            continue;
        const std::optional<qint64> value = integerValue(tiff, entry + 8, *type);
        return value && *value >= 1 && *value <= 8 ? int(*value) : 0;
    }
    return 0;
}

} // namespace

QByteArrayView jpegExifTiff(const QByteArray& jpeg)
{
    if (!jpeg.startsWith("\xFF\xD8"))
        return {};
    qsizetype pos = 2;
    // Each pass needs four bytes, for the marker and its big-endian length.
    for (int segment = 0; segment < kMaxSegmentsBeforeScan && pos + 4 <= jpeg.size(); ++segment) {
        if (quint8(jpeg[pos]) != 0xFF)
            return {};
        const quint8 marker = quint8(jpeg[pos + 1]);
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        // Start of scan or end of image means no Exif came before the picture data.
        if (marker == 0xDA || marker == 0xD9) // start of scan, end of image
            return {};
        // The length counts itself but not the marker, so a segment takes 2 + length bytes. A
        // length of 16 gives a 14-byte payload starting at pos + 4.
        const qsizetype length = (qsizetype(quint8(jpeg[pos + 2])) << 8) | quint8(jpeg[pos + 3]);
        if (length < 2 || pos + 2 + length > jpeg.size())
            return {};
        const qsizetype payload = pos + 4;
        const qsizetype payloadSize = length - 2;
        // The six-byte "Exif\0\0" header is cut off. The returned view points into `jpeg` and is
        // only usable while that array lives.
        if (marker == 0xE1 && payloadSize >= 6 && jpeg.mid(payload, 6) == QByteArray("Exif\0\0", 6))
            return QByteArrayView(jpeg).sliced(payload + 6, payloadSize - 6);
        pos += 2 + length;
    }
    return {};
}

int jpegExifOrientation(const QByteArray& jpeg)
{
    const QByteArrayView tiff = jpegExifTiff(jpeg);
    return tiff.isEmpty() ? 0 : orientationInTiff(tiff.data(), tiff.size());
}

int tiffExifOrientation(QByteArrayView tiff) { return orientationInTiff(tiff.data(), tiff.size()); }

QImage applyExifOrientation(const QImage& image, int orientation)
{
    // 1 means upright, so only 2 to 8 change the image.
    if (orientation < 2 || orientation > 8)
        return image;
    // Mirroring first, then a quarter turn clockwise where the orientation asks for one.
    const bool mirrorSides[9] = {false, false, true, true, false, false, false, true, true};
    // Both tables are indexed by orientation. For 3, mirroring both ways makes a half turn. For 8,
    // that half turn plus a quarter turn makes three quarters. For 6, there is only the quarter
    // turn.
    const bool flipUpDown[9] = {false, false, false, true, true, true, false, false, true};
    const bool quarterTurn = orientation >= 5;
    QImage turned = image.mirrored(mirrorSides[orientation], flipUpDown[orientation]);
    // Qt's y axis points down, so rotate(90) turns the picture clockwise.
    if (quarterTurn)
        turned = turned.transformed(QTransform().rotate(90));
    return turned;
}

} // namespace pictures
