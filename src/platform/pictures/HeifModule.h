#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

// The HEIF decoder's module (heif/HeifModule.cpp), which links libheif and its codecs: the
// program loads it with the first HEIF or AVIF picture (see HeifDecoder).
namespace pictures {

// The module's one entry point, with the contract of decodeHeif: the picture in `*picture`.
using DecodeHeif = void (*)(QByteArrayView bytes, QImage* picture, QString* error);
inline constexpr char kDecodeHeifSymbol[] = "lumarqDecodeHeif";

// Its second: the TIFF structure of the primary picture's Exif item in `*tiff`, empty for none.
using HeifExif = void (*)(QByteArrayView bytes, QByteArray* tiff);
inline constexpr char kHeifExifSymbol[] = "lumarqHeifExif";

} // namespace pictures
