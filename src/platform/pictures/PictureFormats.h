#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The picture formats the program reads, in the order the picture dialog
// lists them, with the decoder behind each.
namespace pictures {

// Decodes the whole content of a picture file. `targetSize` is the size the
// caller will show the picture at (may be empty: the picture's own size); a
// decoder may use it to decode at a reduced scale (see PictureScaling.h) but
// need not, as the loader reduces the result anyway. On failure it returns a
// null image and puts the reason in `*error`.
using PictureDecoder = std::function<QImage(const QByteArray& bytes, QSize targetSize, QString* error)>;

struct PictureFormat {
    QString description;   // e.g. "Truevision Targa"
    QStringList extensions; // lower case, without the dot: {"tga", "afi"}
};

// Every registered format, in dialog order.
const std::vector<PictureFormat>& pictureFormats();

// The format whose extension the file name ends with, in any letter case;
// nullptr when the extension is not registered.
const PictureFormat* findPictureFormat(const QString& path);

// The picture dialog's filters in Qt's file-dialog form: first
// "All (*.tif *.tiff ...)" with every mask, then "Description (*.ext ...)"
// for each format.
QStringList pictureDialogFilters();
// The same joined with ";;", as QFileDialog takes them.
QString pictureDialogFilter();

// Installs the decoder for the format that owns `extension` (any case, with
// or without the dot), replacing the built-in one. An empty decoder restores
// the built-in decoder (none for the metafile formats). Returns false when
// the extension belongs to no registered format.
bool registerDecoder(const QString& extension, PictureDecoder decoder);

// The decoder now in charge of `format`; empty when there is none.
PictureDecoder decoderFor(const PictureFormat& format);

} // namespace pictures
