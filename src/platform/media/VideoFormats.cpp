/*
 * Builds the open dialog's title, its two name filters and the flat extension list from one shared
 * list of non-AVI extensions, so the filters and the extension list always agree, with AVI put
 * first on its own.
 */
#include "platform/media/VideoFormats.h"

namespace media {

namespace {

const QStringList& otherVideoExtensions()
{
    static const QStringList extensions = {"mp4", "mkv", "webm", "mov", "mpg", "mpeg", "wmv"};
    return extensions;
}

QString masksOf(const QStringList& extensions)
{
    QStringList masks;
    for (const QString& extension : extensions)
        masks << QStringLiteral("*.") + extension;
    // Space-separated, as Qt's file dialog expects: {"mp4", "mkv"} gives "*.mp4 *.mkv", and an
    // empty list gives an empty string.
    return masks.join(u' ');
}

} // namespace

QString videoDialogTitle() { return QStringLiteral("Open Video File"); }

QStringList videoDialogFilters()
{
    return {QStringLiteral("Windows video file (*.avi)"),
            QStringLiteral("Other video files (%1)").arg(masksOf(otherVideoExtensions()))};
}

QStringList videoExtensions() { return QStringList{QStringLiteral("avi")} + otherVideoExtensions(); }

} // namespace media
