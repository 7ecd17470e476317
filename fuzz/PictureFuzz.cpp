#include "FuzzSupport.h"

#include "platform/PictureDecoders.h"
#include "platform/pictures/ExifOrientation.h"
#include "platform/pictures/JpegDcPicture.h"
#include "platform/pictures/PictureFormats.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/pictures/PictureScaling.h"

#include <QFile>

// The first byte picks the format (and whether a screen-sized target is
// asked for); the rest is the file. Every decoder the loader uses is fed,
// the metafile players included, and every tenth input goes through the
// loader from a file.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzsupport::startApplication(argc, argv);
    platform::registerPictureDecoders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const auto& formats = pictures::pictureFormats();
    const pictures::PictureFormat& format = formats[data[0] % formats.size()];
    const QSize target = (data[0] / formats.size()) % 2 ? QSize(64, 48) : QSize(640, 480);
    const QByteArray bytes = fuzzsupport::bytesOf(data + 1, size - 1);

    if (data[0] >= 240) {
        const QString path = fuzzsupport::scratchFolder() + "/picture." + format.extensions.first();
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()) {
            file.close();
            const pictures::LoadedPicture loaded = pictures::loadPicture(path, target);
            if (loaded.ok() == loaded.image.isNull())
                std::abort();
        }
        return 0;
    }
    pictures::jpegExifOrientation(bytes);
    if (format.extensions.contains(QStringLiteral("jpg"))) {
        // Large progressive pictures take this path; here every JPEG does.
        QString error;
        const QImage eighth = pictures::decodeJpegDcPicture(bytes, &error);
        if (eighth.isNull() == error.isEmpty())
            std::abort();
    }
    const pictures::PictureDecoder decoder = pictures::decoderFor(format);
    if (!decoder)
        return 0;
    QString error;
    const QImage image = decoder(bytes, target, &error);
    if (!image.isNull())
        pictures::reduceToCover(image, target);
    return 0;
}
