/*
 * Loads one picture file step by step: the extension chooses a format and its decoder, the whole
 * file is read within the size cap, the decoder turns the bytes into an image, and the same bytes
 * give the date taken. Each failure ends the load at its step with a null image and a sentence
 * naming the file.
 */
#include "platform/pictures/PictureLoader.h"

#include "platform/pictures/ExifDate.h"
#include "platform/pictures/PictureFormats.h"
#include "platform/pictures/PictureLimits.h"
#include "platform/pictures/PictureScaling.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pictures {
namespace {

LoadedPicture failure(const QString& path, const QString& reason)
{
    // The sentence always starts with fixed text, so it is never empty and ok() reports false.
    return {{}, QStringLiteral("Cannot load the picture \"%1\": %2.").arg(QDir::toNativeSeparators(path), reason), {}};
}

// Only regular files are read, so a name that leads to a device or a pipe
// cannot feed the decoder without end.
QByteArray readPictureFile(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("the file does not exist");
        return {};
    }
    if (!info.isFile()) {
        *error = QStringLiteral("it is not a regular file");
        return {};
    }
    if (info.size() > kMaxFileBytes) {
        *error = QStringLiteral("the file is larger than %1 MB").arg(kMaxFileBytes / (1024 * 1024));
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the file cannot be opened (%1)").arg(file.errorString());
        return {};
    }
    // Reads at most the size checked above; a file that shrank since then gives a short read and
    // an error, while an empty file passes the size check and is caught by the next branch.
    QByteArray bytes = file.read(info.size());
    if (bytes.size() != info.size())
        *error = QStringLiteral("the file cannot be read (%1)").arg(file.errorString());
    else if (bytes.isEmpty())
        *error = QStringLiteral("the file is empty");
    return bytes;
}

} // namespace

LoadedPicture loadPicture(const QString& path, QSize targetSize)
{
    const PictureFormat* format = findPictureFormat(path);
    if (!format)
        return failure(path, QStringLiteral("\"%1\" is not an extension of a picture format this program reads")
                                 .arg(QFileInfo(path).suffix()));
    const PictureDecoder decoder = decoderFor(*format);
    if (!decoder)
        return failure(path, QStringLiteral("no decoder is installed for %1 pictures").arg(format->description));

    QString error;
    const QByteArray bytes = readPictureFile(path, &error);
    // Bytes returned together with an error are not decoded.
    if (!error.isEmpty())
        return failure(path, error);
    const QImage image = decoder(bytes, targetSize, &error);
    if (image.isNull())
        return failure(path, error.isEmpty() ? QStringLiteral("the picture cannot be decoded") : error);
    // Whatever size the decoder returns, reduceToCover brings it down to the cover size of the
    // target or leaves it unchanged.
    return {reduceToCover(image, targetSize), {}, pictureDateTaken(bytes).value_or(QDateTime())};
}

} // namespace pictures
