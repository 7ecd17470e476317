#pragma once

#include <QRectF>
#include <QSizeF>

namespace metafile {

// Where a metafile's picture lies and how large it is meant to be.
struct PictureLayout {
    QRectF frame;                 // in device units; empty when the file does not say
    QSizeF naturalSize;           // pixels at 96 dpi; empty: the frame's size
    QSizeF devicePixelsPerMm;     // for the metric and English map modes
};

inline bool isUsableArea(const QRectF& r)
{
    return r.width() > 0 && r.height() > 0 && r.width() < 1e12 && r.height() < 1e12;
}

} // namespace metafile
