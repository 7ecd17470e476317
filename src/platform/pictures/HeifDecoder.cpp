/*
 * Decodes HEIF pictures and reads their Exif item through entry points of a module in the
 * program's resources. Each function resolves its entry once, in a function-local static, on first
 * call. Only decodeHeif reports why the module is missing.
 */
#include "platform/pictures/HeifDecoder.h"

#include "platform/EmbeddedModule.h"
#include "platform/pictures/HeifModule.h"

namespace pictures {

QImage decodeHeif(QByteArrayView bytes, QString* error)
{
    static const platform::ModuleEntry<DecodeHeif> decoder(QStringLiteral(":/pictures/heif/liblumarq_heif_decoder.so"),
                                                           kDecodeHeifSymbol);
    // The static is built once, so a failed load stays failed for the rest of the run.
    if (!decoder.entry) {
        *error = QStringLiteral("the HEIF decoder cannot be loaded (%1)").arg(decoder.problem);
        return {};
    }
    QImage picture;
    decoder.entry(bytes, &picture, error);
    return picture;
}

QByteArray heifExifTiff(QByteArrayView bytes)
{
    static const platform::ModuleEntry<HeifExif> reader(QStringLiteral(":/pictures/heif/liblumarq_heif_decoder.so"),
                                                        kHeifExifSymbol);
    QByteArray tiff;
    if (reader.entry)
        reader.entry(bytes, &tiff);
    return tiff;
}

} // namespace pictures
