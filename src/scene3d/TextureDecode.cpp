#include "scene3d/TextureDecode.h"

#include <QSize>

namespace textures {

namespace {
// Pictures are decoded no smaller than this before they are stretched to 512: a 6000 x 4000
// JPEG then decodes at one eighth (750 x 500), with no loss that shows on the canvas.
constexpr int kDecodeSide = 480;
}

pictures::LoadedPicture loadEntry(const QString& source)
{
    return pictures::loadPicture(source, QSize(kDecodeSide, kDecodeSide));
}

} // namespace textures
