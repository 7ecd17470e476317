#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Windows metafiles (WMF, with or without the placeable header) and enhanced
// metafiles (EMF) drawn into an image.
namespace metafile {

// No side of a rendered picture is longer than this.
constexpr int MaxOutputSide = 8192;

// Draws the metafile in `bytes` on white paper. The format is found from the
// bytes themselves.
//
// An empty or invalid `targetSize` draws the picture at its natural size: the
// placeable bounding box at its units per inch, the EMF frame (or bounds), or
// a plain WMF's window extent, all at 96 dpi. Otherwise the picture is scaled
// to fit inside `targetSize` keeping its aspect ratio, so the image may be
// narrower or lower than asked. Either way no side exceeds MaxOutputSide.
//
// Records are played in order. A record whose size runs past the end of the
// data (a truncated file) or is impossible ends the playback, and what was
// drawn up to it is returned; a record whose fields are invalid is skipped.
// Data without a valid metafile header gives a null image and an explanation
// in `*error` (when `error` is not null).
//
// The image is QImage::Format_RGB32.
QImage renderMetafile(const QByteArray& bytes, QSize targetSize, QString* error);

} // namespace metafile
