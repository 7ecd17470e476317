#pragma once

#include <optional>

#include <QString>

#include "platform/metafile/ByteView.h"
#include "platform/metafile/GdiCanvas.h"
#include "platform/metafile/PictureLayout.h"

namespace metafile {

// A Windows metafile, with or without the placeable (Aldus) header.
// Its device space is that of the picture frame: the placeable bounding box,
// or else the first window the file sets. The window the records set is mapped
// onto that frame, as a program playing the file into a rectangle does.
class WmfFile {
public:
    static constexpr quint32 PlaceableKey = 0x9AC6CDD7;

    static bool looksLikeWmf(ByteView bytes);
    // Nothing, with `error` set, when the header is incomplete or wrong.
    static std::optional<WmfFile> open(ByteView bytes, QString* error);

    PictureLayout layout() const;
    DcState initialState(const QRectF& frame) const;
    // Plays records until EOF, the end of the data, or a record whose size is
    // impossible; what was drawn before such a record stays drawn.
    void play(GdiCanvas& canvas) const;

private:
    std::optional<QRectF> firstWindow() const;

    ByteView bytes_;
    qint64 firstRecord_ = 0;
    std::optional<QRectF> placeableBounds_;
    double unitsPerInch_ = 96;
};

} // namespace metafile
