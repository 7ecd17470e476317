#include "platform/pictures/QtImageDecoder.h"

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

bool swapsSides(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// The stored size is before the EXIF orientation is applied; the target
// applies to the picture as shown.
void requestReducedScale(QImageReader& reader, QSize stored, QSize target)
{
    const bool swapped = swapsSides(reader.transformation());
    const QSize shown = swapped ? stored.transposed() : stored;
    const QSize reduced = coverSize(shown, target);
    if (reduced != shown)
        reader.setScaledSize(swapped ? reduced.transposed() : reduced);
}

// Checks the picture's declared size and asks for the reduced scale; false,
// with the reason, when the picture must not be decoded. Where a format does
// not declare its size up front, the reader's allocation limit still applies.
bool prepareReader(QImageReader& reader, const QString& name, QSize target, QString* error)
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
    *error = checkDimensions(stored.width(), stored.height());
    if (!error->isEmpty())
        return false;
    requestReducedScale(reader, stored, target);
    return true;
}

} // namespace

QImage decodeWithQt(const QByteArray& bytes, const char* qtFormat, const QString& name, QSize targetSize,
                    QString* error)
{
    if (!QImageReader::supportedImageFormats().contains(qtFormat)) {
        *error = QStringLiteral("no %1 reader is installed (Qt image format \"%2\" missing)").arg(name, qtFormat);
        return {};
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qtFormat);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMb);
    if (!prepareReader(reader, name, targetSize, error))
        return {};
    QImage image = reader.read();
    if (image.isNull())
        *error = QStringLiteral("the %1 picture cannot be decoded (%2)").arg(name, reader.errorString());
    return image;
}

} // namespace pictures
