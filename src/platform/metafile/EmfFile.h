#pragma once

#include <optional>

#include <QString>

#include "platform/metafile/ByteView.h"
#include "platform/metafile/GdiCanvas.h"
#include "platform/metafile/PictureLayout.h"

namespace metafile {

// An enhanced metafile. Its device space is the reference device the header
// describes; the picture frame (in hundredths of a millimetre) is converted
// into that device's pixels.
class EmfFile {
public:
    static bool looksLikeEmf(ByteView bytes);
    // Nothing, with `error` set, when the header is incomplete or wrong.
    static std::optional<EmfFile> open(ByteView bytes, QString* error);

    PictureLayout layout() const;
    DcState initialState(const QRectF& frame) const;
    // Plays records until EOF, the end of the data, or a record whose size is
    // impossible; what was drawn before such a record stays drawn.
    void play(GdiCanvas& canvas) const;

private:
    ByteView bytes_;
    QRectF boundsPixels_;           // inclusive device rectangle as stored
    QRectF frameHundredthsMm_;
    QSizeF pixelsPerMm_;
};

} // namespace metafile
