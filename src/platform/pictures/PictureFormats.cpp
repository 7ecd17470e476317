/*
 * Keeps one fixed table of picture formats, each with its dialog description, its extensions and a
 * built-in decoder, and answers lookups against it. The table's order is both the dialog order and
 * the index into InstalledDecoders, which holds decoders registered at run time behind a mutex.
 * findPictureFormat, registerDecoder and decoderFor all reach a table index through
 * indexOfExtension, and decoderFor prefers an installed decoder over the built-in one at the same
 * index.
 */
#include "platform/pictures/PictureFormats.h"

#include "platform/pictures/DcxDecoder.h"
#include "platform/pictures/HeifDecoder.h"
#include "platform/pictures/PcxDecoder.h"
#include "platform/pictures/QtImageDecoder.h"
#include "platform/pictures/TgaDecoder.h"

#include <QFileInfo>

#include <mutex>

namespace pictures {
namespace {

// The lambda keeps both pointers, so they must outlive the decoder; the string literals passed in
// formatEntries do.
PictureDecoder qtDecoder(const char* qtFormat, const char* name)
{
    return [qtFormat, name](const QByteArray& bytes, QSize target, QString* error) {
        return decodeWithQt(bytes, qtFormat, name, target, error);
    };
}

// Decoders of this kind ignore the target size and decode at the picture's own size.
PictureDecoder ownDecoder(QImage (*decode)(QByteArrayView, QString*))
{
    return [decode](const QByteArray& bytes, QSize, QString* error) { return decode(bytes, error); };
}

struct FormatEntry {
    PictureFormat format;
    PictureDecoder builtIn;
};

const std::vector<FormatEntry>& formatEntries()
{
    // Targa and Vista share decodeTga; the two metafile entries have an empty decoder, so they
    // appear in the dialog but decode nothing unless a decoder is registered for them.
    static const std::vector<FormatEntry> entries = {
        {{QStringLiteral("TIFF file"), {QStringLiteral("tif"), QStringLiteral("tiff")}}, qtDecoder("tiff", "TIFF")},
        {{QStringLiteral("JPEG image"), {QStringLiteral("jpg"), QStringLiteral("jpeg")}}, qtDecoder("jpeg", "JPEG")},
        {{QStringLiteral("Portable Network Graphic"), {QStringLiteral("png")}}, qtDecoder("png", "PNG")},
        {{QStringLiteral("Truevision Targa"), {QStringLiteral("tga"), QStringLiteral("afi")}}, ownDecoder(decodeTga)},
        {{QStringLiteral("Truevision Vista"), {QStringLiteral("vst")}}, ownDecoder(decodeTga)},
        {{QStringLiteral("ZSoft PC Paintbrush"), {QStringLiteral("pcx"), QStringLiteral("pcc")}}, ownDecoder(decodePcx)},
        {{QStringLiteral("DCX file"), {QStringLiteral("dcx")}}, ownDecoder(decodeDcx)},
        {{QStringLiteral("Bitmap file"), {QStringLiteral("bmp")}}, qtDecoder("bmp", "BMP")},
        {{QStringLiteral("Windows icon"), {QStringLiteral("ico")}}, qtDecoder("ico", "Windows icon")},
        {{QStringLiteral("Windows meta file"), {QStringLiteral("wmf")}}, {}},
        {{QStringLiteral("Enhanced meta file"), {QStringLiteral("emf")}}, {}},
        // The formats of today's phones and web pages.
        {{QStringLiteral("HEIF image"), {QStringLiteral("heic"), QStringLiteral("heif")}}, ownDecoder(decodeHeif)},
        {{QStringLiteral("AVIF image"), {QStringLiteral("avif")}}, ownDecoder(decodeHeif)},
        {{QStringLiteral("WebP image"), {QStringLiteral("webp")}}, qtDecoder("webp", "WebP")},
    };
    return entries;
}

// Decoders installed over the built-in ones, by format index.
struct InstalledDecoders {
    std::mutex mutex;
    // Sized once to the table, so every index from indexOfExtension is a valid slot; an empty slot
    // means nothing is installed.
    std::vector<PictureDecoder> byFormat = std::vector<PictureDecoder>(formatEntries().size());
};

InstalledDecoders& installedDecoders()
{
    static InstalledDecoders installed;
    return installed;
}

qsizetype indexOfExtension(QString extension)
{
    // Only one leading dot is dropped; the scan is linear, and the first format listing the
    // extension wins.
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    extension = extension.toLower();
    const auto& entries = formatEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].format.extensions.contains(extension))
            return qsizetype(i);
    return -1;
}

QString masksOf(const QStringList& extensions)
{
    QStringList masks;
    for (const QString& extension : extensions)
        masks << QStringLiteral("*.") + extension;
    return masks.join(QLatin1Char(' '));
}

} // namespace

const std::vector<PictureFormat>& pictureFormats()
{
    static const std::vector<PictureFormat> formats = [] {
        std::vector<PictureFormat> list;
        for (const FormatEntry& entry : formatEntries())
            list.push_back(entry.format);
        return list;
    }();
    return formats;
}

const PictureFormat* findPictureFormat(const QString& path)
{
    // QFileInfo::suffix takes the text after the last dot, so "scan.tar.tga" matches Targa and a
    // name without a dot matches nothing.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return nullptr;
    const qsizetype index = indexOfExtension(suffix);
    return index < 0 ? nullptr : &pictureFormats()[size_t(index)];
}

QStringList pictureDialogFilters()
{
    QStringList all;
    QStringList filters;
    for (const PictureFormat& format : pictureFormats()) {
        all << format.extensions;
        filters << QStringLiteral("%1 (%2)").arg(format.description, masksOf(format.extensions));
    }
    // The All filter gathers every extension in table order and goes first, e.g. "All (*.tif
    // *.tiff *.jpg ...)".
    filters.prepend(QStringLiteral("All (%1)").arg(masksOf(all)));
    return filters;
}

QString pictureDialogFilter()
{
    return pictureDialogFilters().join(QStringLiteral(";;"));
}

bool registerDecoder(const QString& extension, PictureDecoder decoder)
{
    const qsizetype index = indexOfExtension(extension);
    if (index < 0)
        return false;
    InstalledDecoders& installed = installedDecoders();
    const std::lock_guard lock(installed.mutex);
    // Moving in an empty decoder clears the slot, so decoderFor falls back to the built-in one.
    installed.byFormat[size_t(index)] = std::move(decoder);
    return true;
}

PictureDecoder decoderFor(const PictureFormat& format)
{
    if (format.extensions.isEmpty())
        return {};
    // Matching goes by the first extension, so any PictureFormat whose first extension is
    // registered maps to that table slot, not only the table's own entries.
    const qsizetype found = indexOfExtension(format.extensions.first());
    if (found < 0)
        return {};
    const size_t index = size_t(found);
    InstalledDecoders& installed = installedDecoders();
    const std::lock_guard lock(installed.mutex);
    // The decoder is copied out while the lock is held, so a later registerDecoder leaves the
    // caller's copy unchanged.
    if (installed.byFormat[index])
        return installed.byFormat[index];
    return formatEntries()[index].builtIn;
}

} // namespace pictures
