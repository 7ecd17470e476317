/*
 * Finds when a photo was taken from its EXIF TIFF block. pictureDateTaken tells JPEG, TIFF and
 * HEIF files apart by their first bytes and hands the matching block to exifDateTaken.
 * exifDateTaken follows the first directory's Exif pointer to the Exif directory, then tries
 * DateTimeOriginal before DateTimeDigitized. Each TiffView read gives an optional that is checked,
 * so an unreadable step yields no date.
 */
#include "platform/pictures/ExifDate.h"

#include "platform/pictures/ExifOrientation.h"
#include "platform/pictures/HeifDecoder.h"
#include "platform/pictures/TiffView.h"

namespace pictures {
namespace {

constexpr quint16 ExifDirectoryTag = 0x8769;
constexpr quint16 DateTimeOriginalTag = 0x9003;
constexpr quint16 DateTimeDigitizedTag = 0x9004;
constexpr quint32 AsciiType = 2;
constexpr int MaxEntries = 1000; // more in one directory is a damaged block

// The offset of the entry for `tag` in the directory at `directory`.
std::optional<qsizetype> findEntry(const TiffView& tiff, quint32 directory, quint16 tag)
{
    const auto count = tiff.u16(directory);
    if (!count || *count > MaxEntries)
        return std::nullopt;
    for (quint32 i = 0; i < *count; ++i) {
        // Entries are 12 bytes each after a two-byte count, so entry i sits at directory + 2 +
        // 12·i. For example, the third entry (i = 2) of a directory at offset 8 starts at 34.
        const qsizetype entry = qsizetype(directory) + 2 + 12 * qsizetype(i);
        const auto entryTag = tiff.u16(entry);
        if (!entryTag)
            return std::nullopt;
        if (*entryTag == tag)
            return entry;
    }
    return std::nullopt;
}

// "YYYY:MM:DD HH:MM:SS"; some writers put dashes or slashes in the date.
std::optional<QDateTime> parseExifDateTime(QByteArrayView text)
{
    // The date is the first ten characters and the time the eight after index 10. So "YYYY-MM-DD
    // HH:MM:SS" becomes "YYYY:MM:DD HH:MM:SS" before either is parsed.
    const QString value = QString::fromLatin1(text).trimmed().replace(QLatin1Char('-'), QLatin1Char(':')).replace(QLatin1Char('/'), QLatin1Char(':'));
    const QDate date = QDate::fromString(value.left(10), QStringLiteral("yyyy:MM:dd"));
    // Text that does not parse as a date, and any year before 1800, both count as no date.
    if (!date.isValid() || date.year() < 1800)
        return std::nullopt;
    const QTime time = QTime::fromString(value.mid(11, 8), QStringLiteral("HH:mm:ss"));
    // A missing or unreadable time still keeps the date, at midnight.
    return QDateTime(date, time.isValid() ? time : QTime(0, 0));
}

std::optional<QDateTime> asciiDate(const TiffView& tiff, qsizetype entry)
{
    const auto type = tiff.u16(entry + 2);
    const auto length = tiff.u32(entry + 4);
    // Only ASCII entries between 10 and 64 bytes long are read. That is room for the
    // nineteen-character date and its terminator.
    if (type != AsciiType || !length || *length < 10 || *length > 64)
        return std::nullopt;
    // Values longer than four bytes lie elsewhere in the block, at the offset held in the entry's
    // last four bytes.
    const auto offset = *length > 4 ? tiff.u32(entry + 8) : std::optional<quint32>(quint32(entry + 8));
    if (!offset || qsizetype(*offset) + qsizetype(*length) > tiff.size())
        return std::nullopt;
    // The text stops at its first NUL, since the stored length counts the terminator.
    QByteArrayView text(tiff.data() + *offset, qsizetype(*length));
    if (const qsizetype end = text.indexOf('\0'); end >= 0)
        text = text.first(end);
    return parseExifDateTime(text);
}

} // namespace

std::optional<QDateTime> exifDateTaken(QByteArrayView block)
{
    // The block must open with a byte-order mark; "MM" makes every later read big-endian.
    if (block.size() < 8 || (!block.startsWith("II") && !block.startsWith("MM")))
        return std::nullopt;
    const TiffView tiff(block.data(), block.size(), block.startsWith("MM"));
    const auto first = tiff.u32(4);
    // Each step needs the one before it. A missing first directory, Exif pointer entry or offset
    // ends with no date.
    const auto pointer = first ? findEntry(tiff, *first, ExifDirectoryTag) : std::nullopt;
    const auto exifDirectory = pointer ? tiff.u32(*pointer + 8) : std::nullopt;
    if (!exifDirectory)
        return std::nullopt;
    for (const quint16 tag : {DateTimeOriginalTag, DateTimeDigitizedTag})
        if (const auto entry = findEntry(tiff, *exifDirectory, tag))
            if (const auto taken = asciiDate(tiff, *entry))
                return taken;
    return std::nullopt;
}

std::optional<QDateTime> pictureDateTaken(const QByteArray& file)
{
    // JPEG start-of-image, a TIFF header in either byte order, or a HEIF "ftyp" box at offset 4
    // pick the reader; any other file gives no date.
    if (file.startsWith("\xFF\xD8"))
        return exifDateTaken(jpegExifTiff(file));
    if (file.startsWith(QByteArrayView("II*\0", 4)) || file.startsWith(QByteArrayView("MM\0*", 4)))
        return exifDateTaken(file);
    if (file.mid(4, 4) == "ftyp")
        return exifDateTaken(heifExifTiff(file));
    return std::nullopt;
}

} // namespace pictures
