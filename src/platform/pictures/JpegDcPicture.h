#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <optional>

// A progressive JPEG sends its DC coefficients first: one value for every
// block of 8 x 8 pixels, which together already are the picture at an eighth
// of its size. libjpeg keeps every coefficient of a progressive picture while
// it decodes, whatever the scale asked for (about 4.5 GB for a 22500 x 33300
// panorama); reading the DC scans alone costs a few bytes a block.
namespace pictures {

struct JpegFrame {
    int width = 0;
    int height = 0;
    bool progressive = false;
    qint64 coefficientBytes = 0; // what keeping every coefficient costs
};

// The frame header of a JPEG; nothing when there is none before the first scan.
std::optional<JpegFrame> readJpegFrame(QByteArrayView jpeg);

// The picture at an eighth of its size (sides rounded up) from the DC scans of
// a progressive JPEG with one (grey) or three (YCbCr) components. A scan that
// breaks off leaves its remaining blocks grey. Returns a null image and the
// reason in `*error` for anything else.
QImage decodeJpegDcPicture(QByteArrayView jpeg, QString* error);

} // namespace pictures
