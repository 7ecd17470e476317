#include "platform/pictures/HeifModule.h"

#include "platform/pictures/ExifOrientation.h"
#include "platform/pictures/PictureLimits.h"

#include <QtEndian>

#include <libheif/heif.h>

#include <cstring>
#include <memory>

namespace pictures {
namespace {

struct HeifDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
    void operator()(heif_image* image) const { heif_image_release(image); }
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
template <typename T>
using HeifPointer = std::unique_ptr<T, HeifDeleter>;

bool failed(const heif_error& result, const char* doing, QString* error)
{
    if (result.code == heif_error_Ok)
        return false;
    *error = QStringLiteral("the HEIF picture cannot be %1 (%2)").arg(QLatin1String(doing), QString::fromUtf8(result.message));
    return true;
}

void startLibheif()
{
    static const bool started = [] {
        heif_init(nullptr);
        return true;
    }();
    Q_UNUSED(started);
}

// Whether the file's item properties hold a rotation (irot) or a mirroring
// (imir): each a box of nine bytes inside the top-level 'meta' box.
bool recordsTransformation(QByteArrayView file)
{
    qsizetype position = 0;
    while (position + 8 <= file.size()) {
        const quint64 stated = qFromBigEndian<quint32>(file.data() + position);
        const QByteArrayView type = file.sliced(position + 4, 4);
        const qsizetype size = stated == 0 ? file.size() - position : qsizetype(qMin<quint64>(stated, quint64(file.size() - position)));
        if (size < 8)
            return false;
        if (type == QByteArrayView("meta")) {
            const QByteArrayView meta = file.sliced(position, size);
            return meta.contains(QByteArrayView("\0\0\0\x09irot", 8)) || meta.contains(QByteArrayView("\0\0\0\x09imir", 8));
        }
        position += size;
    }
    return false;
}

// The TIFF structure of the picture's Exif block, empty when it has none. The
// block starts with the offset of its TIFF structure.
QByteArray exifTiff(const heif_image_handle* handle)
{
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) < 1)
        return {};
    QByteArray block(qsizetype(heif_image_handle_get_metadata_size(handle, id)), '\0');
    if (block.size() < 4 || heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok)
        return {};
    const quint32 tiffStart = 4 + qFromBigEndian<quint32>(block.constData());
    return tiffStart < quint32(block.size()) ? block.sliced(tiffStart) : QByteArray();
}

// The EXIF orientation of the picture; 0 when it records none.
int exifOrientation(const heif_image_handle* handle) { return tiffExifOrientation(exifTiff(handle)); }

// The Exif block of the file's primary picture, read without decoding it.
QByteArray primaryExifTiff(QByteArrayView bytes)
{
    startLibheif();
    HeifPointer<heif_context> context(heif_context_alloc());
    heif_context_set_maximum_image_size_limit(context.get(), kMaxSide);
    if (heif_context_read_from_memory_without_copy(context.get(), bytes.data(), size_t(bytes.size()), nullptr).code
        != heif_error_Ok)
        return {};
    heif_image_handle* primary = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok)
        return {};
    HeifPointer<heif_image_handle> handle(primary);
    return exifTiff(primary);
}

// The decoded interleaved pixels copied into a picture of our own, which the
// limits allow (libheif's rows may be padded).
QImage copiedPicture(const heif_image* decoded, bool alpha, QString* error)
{
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    if (!pixels) {
        *error = QStringLiteral("the HEIF picture holds no pixels");
        return {};
    }
    QImage image = allocatePicture(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888, error);
    if (image.isNull())
        return {};
    const size_t rowBytes = size_t(width) * (alpha ? 4 : 3);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels + qint64(y) * stride, rowBytes);
    return image;
}

QImage decodeWithLibheif(QByteArrayView bytes, QString* error)
{
    startLibheif();
    HeifPointer<heif_context> context(heif_context_alloc());
    heif_context_set_maximum_image_size_limit(context.get(), kMaxSide);
    if (failed(heif_context_read_from_memory_without_copy(context.get(), bytes.data(), size_t(bytes.size()), nullptr),
               "read", error))
        return {};
    heif_image_handle* primary = nullptr;
    if (failed(heif_context_get_primary_image_handle(context.get(), &primary), "read", error))
        return {};
    HeifPointer<heif_image_handle> handle(primary);
    *error = checkDimensions(heif_image_handle_get_width(primary), heif_image_handle_get_height(primary));
    if (!error->isEmpty())
        return {};
    const bool alpha = heif_image_handle_has_alpha_channel(primary);
    HeifPointer<heif_decoding_options> options(heif_decoding_options_alloc());
    options->ignore_transformations = 0; // irot and imir applied
    heif_image* decoded = nullptr;
    if (failed(heif_decode_image(primary, &decoded, heif_colorspace_RGB,
                                 alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get()),
               "decoded", error))
        return {};
    HeifPointer<heif_image> image(decoded);
    const QImage picture = copiedPicture(decoded, alpha, error);
    // irot and imir say how to show the picture; an EXIF orientation counts
    // only in files that record neither (writers that copy a camera's EXIF).
    return recordsTransformation(bytes) ? picture : applyExifOrientation(picture, exifOrientation(primary));
}

} // namespace
} // namespace pictures

// The module's entry point, looked up by name when the module is loaded.
extern "C" Q_DECL_EXPORT void lumarqDecodeHeif(QByteArrayView bytes, QImage* picture, QString* error)
{
    *picture = pictures::decodeWithLibheif(bytes, error);
}

extern "C" Q_DECL_EXPORT void lumarqHeifExif(QByteArrayView bytes, QByteArray* tiff)
{
    *tiff = pictures::primaryExifTiff(bytes);
}
