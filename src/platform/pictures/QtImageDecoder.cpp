#include "platform/pictures/QtImageDecoder.h"

#include "platform/pictures/ExifOrientation.h"
#include "platform/pictures/JpegDcPicture.h"
#include "platform/pictures/PictureLimits.h"
#include "platform/pictures/PictureScaling.h"

#include <QBuffer>
#include <QImageReader>

namespace pictures {
namespace {

// Icon files hold the same picture at several sizes; the first is often the
// smallest.
void jumpToLargestIcon(QImageReader& reader)
{
    constexpr int kMaxIconEntries = 256;
    const int count = qMin(reader.imageCount(), kMaxIconEntries);
    int largest = 0;
    qint64 largestArea = -1;
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i))
            break;
        const QSize size = reader.size();
        const qint64 area = qint64(size.width()) * size.height();
        if (area > largestArea) {
            largest = i;
            largestArea = area;
        }
    }
    reader.jumpToImage(largest);
}

// Qt's JPEG reader honours only an orientation stored as SHORT; ours reads
// the other integer types too.
bool readsOwnOrientation(const QImageReader& reader)
{
    return reader.format() == "jpeg";
}

bool swapsSides(int exifOrientation)
{
    return exifOrientation >= 5 && exifOrientation <= 8;
}

bool swapsSides(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// The largest picture libjpeg makes when asked for at least `requested`: it
// decodes at a scale of M/8 (M from 1 to 8), rounding sides up.
QSize jpegDecodedSize(QSize stored, QSize requested)
{
    const auto eighths = [](int storedSide, int requestedSide) {
        return int(qBound(qint64(1), (qint64(requestedSide) * 8 + storedSide - 1) / storedSide, qint64(8)));
    };
    const int m = qMax(eighths(stored.width(), requested.width()), eighths(stored.height(), requested.height()));
    return QSize(int((qint64(stored.width()) * m + 7) / 8), int((qint64(stored.height()) * m + 7) / 8));
}

// Asks for the reduced scale and returns the size the decoder will allocate.
// The stored size is before the EXIF orientation is applied; the target
// applies to the picture as shown.
QSize requestReducedScale(QImageReader& reader, QSize stored, QSize target, bool swapped)
{
    const QSize shown = swapped ? stored.transposed() : stored;
    const QSize reduced = coverSize(shown, target);
    if (reduced == shown)
        return stored;
    const QSize requested = swapped ? reduced.transposed() : reduced;
    reader.setScaledSize(requested);
    return reader.format() == "jpeg" ? jpegDecodedSize(stored, requested) : stored;
}

QString refusalOfDecodedSize(QSize stored, QSize decoded)
{
    const QString exceeded = exceededLimit(decoded.width(), decoded.height());
    if (exceeded.isEmpty())
        return {};
    if (decoded == stored)
        return checkDimensions(stored.width(), stored.height());
    return QStringLiteral("the picture declares %1 x %2 pixels and even reduced while decoding it is %3 x %4 "
                          "pixels, %5")
        .arg(stored.width())
        .arg(stored.height())
        .arg(decoded.width())
        .arg(decoded.height())
        .arg(exceeded);
}

// Checks the picture's declared size and asks for the reduced scale; false,
// with the reason, when the picture must not be decoded. Where the decoder
// scales while decoding (JPEG), the limits apply to the decoded size. Where a
// format does not declare its size up front, the reader's allocation limit
// still applies.
bool prepareReader(QImageReader& reader, const QString& name, QSize target, int ownOrientation, QString* error)
{
    if (!reader.canRead()) {
        *error = QStringLiteral("the file is not a readable %1 picture").arg(name);
        return false;
    }
    if (reader.format() == "ico")
        jumpToLargestIcon(reader);
    const QSize stored = reader.size();
    if (!stored.isValid())
        return true;
    if (stored.isEmpty()) {
        *error = checkDimensions(stored.width(), stored.height());
        return false;
    }
    const bool swapped = readsOwnOrientation(reader) ? swapsSides(ownOrientation) : swapsSides(reader.transformation());
    const QSize decoded = requestReducedScale(reader, stored, target, swapped);
    *error = refusalOfDecodedSize(stored, decoded);
    return error->isEmpty();
}

// libjpeg holds every coefficient of a progressive picture while decoding it,
// at any scale. Beyond this much, the picture is read from its DC scans alone,
// at an eighth of its size.
constexpr qint64 kMaxProgressiveCoefficientBytes = 256LL * 1024 * 1024;

bool needsDcDecoding(const QByteArray& jpeg)
{
    const auto frame = readJpegFrame(jpeg);
    return frame && frame->progressive && frame->coefficientBytes > kMaxProgressiveCoefficientBytes;
}

QImage decodeLargeProgressiveJpeg(const QByteArray& jpeg, QString* error)
{
    const JpegFrame frame = *readJpegFrame(jpeg);
    QString why;
    const QImage eighth = decodeJpegDcPicture(jpeg, &why);
    if (eighth.isNull()) {
        *error = QStringLiteral("the progressive JPEG picture of %1 x %2 pixels would need %3 MB to decode whole, "
                                "and its first scan cannot be read: %4")
                     .arg(frame.width)
                     .arg(frame.height)
                     .arg(frame.coefficientBytes / (1024 * 1024))
                     .arg(why);
        return {};
    }
    return applyExifOrientation(eighth, jpegExifOrientation(jpeg));
}

} // namespace

QImage decodeWithQt(const QByteArray& bytes, const char* qtFormat, const QString& name, QSize targetSize,
                    QString* error)
{
    if (!QImageReader::supportedImageFormats().contains(qtFormat)) {
        *error = QStringLiteral("no %1 reader is installed (Qt image format \"%2\" missing)").arg(name, qtFormat);
        return {};
    }
    if (qstrcmp(qtFormat, "jpeg") == 0 && needsDcDecoding(bytes))
        return decodeLargeProgressiveJpeg(bytes, error);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qtFormat);
    reader.setAutoDetectImageFormat(false);
    const int ownOrientation = qstrcmp(qtFormat, "jpeg") == 0 ? jpegExifOrientation(bytes) : 0;
    reader.setAutoTransform(!readsOwnOrientation(reader));
    reader.setAllocationLimit(kAllocationLimitMb);
    if (!prepareReader(reader, name, targetSize, ownOrientation, error))
        return {};
    QImage image = reader.read();
    if (image.isNull())
        *error = QStringLiteral("the %1 picture cannot be decoded (%2)").arg(name, reader.errorString());
    else if (readsOwnOrientation(reader))
        image = applyExifOrientation(image, ownOrientation);
    return image;
}

} // namespace pictures
