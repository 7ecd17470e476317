/*
 * Builds small picture files in memory, byte by byte, for the picture loader tests, and compares
 * colours within a tolerance. Little-endian helpers feed the PCX, DCX, TGA, icon and EXIF
 * builders. pcxFile codes its scan lines through pcxRle when the spec asks for it, and dcxFile and
 * iconFile wrap pages or pictures made elsewhere. encoded has Qt write a QImage, which iconFile
 * then reshapes. quadrants draws the four-colour picture that most tests decode and check with
 * colourNear.
 */
#include "PictureFixtures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace fixtures {
namespace {

// Writes the low 16 bits, least significant byte first, and drops any higher bits, so 0x12345
// becomes 45 23.
void appendU16(QByteArray& bytes, int value)
{
    bytes.append(char(value & 0xff));
    bytes.append(char((value >> 8) & 0xff));
}

// Also little-endian, low half first: 12 becomes 0C 00 00 00.
void appendU32(QByteArray& bytes, quint32 value)
{
    appendU16(bytes, int(value & 0xffff));
    appendU16(bytes, int(value >> 16));
}

// Writes three bytes in red, green, blue order and drops alpha.
void appendRgb(QByteArray& bytes, QRgb colour)
{
    bytes.append(char(qRed(colour)));
    bytes.append(char(qGreen(colour)));
    bytes.append(char(qBlue(colour)));
}

} // namespace

// Each run of equal bytes becomes a count byte (0xC0 | length) followed by the value. For example,
// 41 41 41 42 codes to C3 41 42, and an empty input gives an empty output.
QByteArray pcxRle(const QByteArray& decoded)
{
    QByteArray out;
    for (qsizetype i = 0; i < decoded.size();) {
        qsizetype run = 1;
        // The cap of 63 keeps the length within the six bits left free beside the 0xC0 flag, so a
        // run of 100 equal bytes becomes runs of 63 and 37.
        while (i + run < decoded.size() && decoded[i + run] == decoded[i] && run < 63)
            ++run;
        const auto value = quint8(decoded[i]);
        // A lone byte below 0xC0 is written bare. A lone C5 becomes C1 C5, so a reader cannot take
        // the value itself for a count.
        if (run > 1 || value >= 0xC0)
            out.append(char(0xC0 | run));
        out.append(char(value));
        i += run;
    }
    return out;
}

// Writes the header, then the lines (coded or raw), then an optional colour block after a 0x0C
// byte. The extent is stored as inclusive corners, so xMin 0 with width 2 gives an xMax of 1.
QByteArray pcxFile(const PcxSpec& spec)
{
    QByteArray bytes;
    bytes.append(char(0x0A));
    bytes.append(char(spec.version));
    bytes.append(char(spec.rle ? 1 : 0));
    bytes.append(char(spec.bitsPerPixel));
    appendU16(bytes, spec.xMin);
    appendU16(bytes, spec.yMin);
    appendU16(bytes, spec.xMin + spec.width - 1);
    appendU16(bytes, spec.yMin + spec.height - 1);
    appendU16(bytes, 72);
    appendU16(bytes, 72);
    // Always writes 16 entries. Missing colours are written as black, and any past the sixteenth
    // are ignored.
    for (int i = 0; i < 16; ++i)
        appendRgb(bytes, i < spec.headerPalette.size() ? spec.headerPalette[i] : 0);
    bytes.append(char(0));
    bytes.append(char(spec.planes));
    appendU16(bytes, spec.bytesPerLine);
    appendU16(bytes, 1);
    // The fields so far take 70 bytes, so 58 zero bytes pad the header to 128.
    bytes.append(128 - bytes.size(), char(0));
    bytes += spec.rle ? pcxRle(spec.lines) : spec.lines;
    if (!spec.endPalette.isEmpty()) {
        bytes.append(char(0x0C));
        for (QRgb colour : spec.endPalette)
            appendRgb(bytes, colour);
    }
    return bytes;
}

// Offsets count from the start of the file. With one page, the table holds that offset plus the
// zero end, so the page starts at 4 + 4 * 2 = 12. With pages of 100 and 50 bytes, the offsets are
// 16 and 116.
QByteArray dcxFile(const QList<QByteArray>& pages)
{
    QByteArray bytes;
    appendU32(bytes, 0x3ADE68B1);
    quint32 offset = quint32(4 + 4 * (pages.size() + 1));
    for (const QByteArray& page : pages) {
        appendU32(bytes, offset);
        offset += quint32(page.size());
    }
    appendU32(bytes, 0);
    for (const QByteArray& page : pages)
        bytes += page;
    return bytes;
}

// Writes an 18-byte header followed by the id, colour map and data exactly as given. The id length
// is a single byte, so only ids up to 255 bytes are recorded correctly. The map type byte is 1
// whenever mapEntryBits is nonzero.
QByteArray tgaFile(const TgaSpec& spec)
{
    QByteArray bytes;
    bytes.append(char(spec.id.size()));
    bytes.append(char(spec.mapEntryBits ? 1 : 0));
    bytes.append(char(spec.imageType));
    appendU16(bytes, spec.mapFirst);
    appendU16(bytes, spec.mapLength);
    bytes.append(char(spec.mapEntryBits));
    appendU16(bytes, 0);
    appendU16(bytes, 0);
    appendU16(bytes, spec.width);
    appendU16(bytes, spec.height);
    bytes.append(char(spec.depth));
    bytes.append(char(spec.descriptor));
    return bytes + spec.id + spec.colourMap + spec.data;
}

// Stores height before width, each as two big-endian bytes, so 40001 gives 9C 41. Sides of 65536
// or more lose their high bits.
QByteArray jpegHeader(int width, int height)
{
    QByteArray bytes("\xFF\xD8", 2);
    bytes += QByteArray("\xFF\xC0\x00\x0B\x08", 5); // frame: 11 bytes, 8-bit samples
    bytes.append(char(height >> 8));
    bytes.append(char(height & 0xff));
    bytes.append(char(width >> 8));
    bytes.append(char(width & 0xff));
    bytes += QByteArray("\x01\x01\x11\x00", 4);                 // one component
    bytes += QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10); // scan
    return bytes + QByteArray(16, char(0)) + QByteArray("\xFF\xD9", 2);
}

// A failed write is reported as a non-fatal test failure, and whatever bytes were written are
// still returned, possibly none.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        ADD_FAILURE() << "Qt cannot write " << format << ": " << writer.errorString().toStdString();
    return bytes;
}

// Merges Qt's single-picture icons into one file. Each entry keeps its first 12 bytes, and its
// last 4 are rewritten as the data offset in the combined file. With two pictures, the first data
// starts at 6 + 16 * 2 = 38, and the second starts that many bytes plus the first picture's data
// further on.
QByteArray iconFile(const QList<QImage>& images)
{
    constexpr int kDirectoryBytes = 6;
    constexpr int kEntryBytes = 16;
    QByteArray directory;
    appendU16(directory, 0);
    appendU16(directory, 1);
    appendU16(directory, int(images.size()));
    QByteArray data;
    for (const QImage& image : images) {
        // Each single-picture icon Qt writes is one directory entry and its data.
        const QByteArray single = encoded(image, "ico");
        QByteArray entry = single.mid(kDirectoryBytes, kEntryBytes - 4);
        appendU32(entry, quint32(kDirectoryBytes + kEntryBytes * images.size() + data.size()));
        directory += entry;
        data += single.mid(kDirectoryBytes + kEntryBytes);
    }
    return directory + data;
}

QByteArray withExifOrientation(const QByteArray& jpeg, int orientation)
{
    // Builds a little-endian TIFF block with one directory entry. Its short value fills the first
    // two of the four value bytes, so the block comes to 26 bytes.
    QByteArray tiff("II*\0", 4);
    appendU32(tiff, 8);     // first directory
    appendU16(tiff, 1);     // one entry
    appendU16(tiff, 0x0112); // Orientation
    appendU16(tiff, 3);     // SHORT
    appendU32(tiff, 1);
    appendU16(tiff, orientation);
    appendU16(tiff, 0);
    appendU32(tiff, 0); // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The length counts its own two bytes: a payload of 6 + 26 = 32 gives 34.
    const int length = int(payload.size()) + 2;
    segment.append(char(length >> 8));
    segment.append(char(length & 0xff));
    segment += payload;
    // The segment goes straight after the first two bytes of the JPEG, ahead of every other
    // segment.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// With odd sizes, the extra column goes to the right and the extra row to the bottom: a width of 5
// gives 2 columns on the left and 3 on the right. colours needs at least four entries.
QImage quadrants(int width, int height, const QList<QRgb>& colours)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    painter.fillRect(0, 0, halfWidth, halfHeight, QColor(colours[0]));
    painter.fillRect(halfWidth, 0, width - halfWidth, halfHeight, QColor(colours[1]));
    painter.fillRect(0, halfHeight, halfWidth, height - halfHeight, QColor(colours[2]));
    painter.fillRect(halfWidth, halfHeight, width - halfWidth, height - halfHeight, QColor(colours[3]));
    return image;
}

::testing::AssertionResult colourNear(QRgb actual, QRgb expected, int tolerance)
{
    // Alpha is compared too, and qRgb colours are opaque, so a loaded pixel with transparency
    // fails unless the tolerance covers the gap.
    const bool near = qAbs(qRed(actual) - qRed(expected)) <= tolerance
                   && qAbs(qGreen(actual) - qGreen(expected)) <= tolerance
                   && qAbs(qBlue(actual) - qBlue(expected)) <= tolerance
                   && qAbs(qAlpha(actual) - qAlpha(expected)) <= tolerance;
    if (near)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << QColor::fromRgba(actual).name(QColor::HexArgb).toStdString()
                                         << " is not " << QColor::fromRgba(expected).name(QColor::HexArgb).toStdString()
                                         << " (tolerance " << tolerance << ")";
}

} // namespace fixtures
