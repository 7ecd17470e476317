/*
 * Reads an enhanced metafile's header and replays its records. open checks the header and stores
 * the bounds, the frame and the reference device's pixels per millimetre. layout converts the
 * frame into device pixels for placing the picture. play walks the size-prefixed records in order
 * and hands each one to an EmfRecordPlayer that draws on the canvas.
 */
#include "platform/metafile/EmfFile.h"

#include "platform/metafile/EmfRecordPlayer.h"

namespace metafile {

namespace {

constexpr quint32 Signature = 0x464D4520;   // " EMF"
constexpr qint64 MinHeaderSize = 88;
constexpr qint64 HeaderWithMicrometers = 108;
constexpr qint64 RecordHeaderSize = 8;
constexpr double DefaultPixelsPerMm = 96 / 25.4;

QRectF rectlAt(ByteView bytes, qint64 at)
{
    return QRectF(QPointF(bytes.i32(at), bytes.i32(at + 4)), QPointF(bytes.i32(at + 8), bytes.i32(at + 12)));
}

// Gives pixels per mm from the header's device size in pixels over its size in millimetres, e.g.
// 1920 pixels over 508 mm gives about 3.78. Positive micrometre fields in the longer header
// replace the millimetre ones, and unusable values fall back to 96 pixels per inch.
QSizeF pixelsPerMm(ByteView header)
{
    const double deviceWidth = header.i32(72), deviceHeight = header.i32(76);
    double mmWidth = header.i32(80), mmHeight = header.i32(84);
    if (header.size() >= HeaderWithMicrometers && header.i32(100) > 0 && header.i32(104) > 0) {
        mmWidth = header.i32(100) / 1000.0;
        mmHeight = header.i32(104) / 1000.0;
    }
    if (deviceWidth > 0 && deviceHeight > 0 && mmWidth > 0 && mmHeight > 0)
        return QSizeF(deviceWidth / mmWidth, deviceHeight / mmHeight);
    return QSizeF(DefaultPixelsPerMm, DefaultPixelsPerMm);
}

} // namespace

bool EmfFile::looksLikeEmf(ByteView bytes)
{
    return bytes.u32(0) == emfrecord::EMR_HEADER && bytes.u32(40) == Signature;
}

std::optional<EmfFile> EmfFile::open(ByteView bytes, QString* error)
{
    const qint64 headerSize = bytes.u32(4);
    if (!looksLikeEmf(bytes)) {
        *error = QStringLiteral("The data has no enhanced metafile header.");
        return std::nullopt;
    }
    if (headerSize < MinHeaderSize || !bytes.fits(0, headerSize)) {
        *error = QStringLiteral("The metafile ends inside its header.");
        return std::nullopt;
    }
    const ByteView header = bytes.sub(0, headerSize);
    EmfFile file;
    file.bytes_ = bytes;
    file.boundsPixels_ = rectlAt(header, 8);
    file.frameHundredthsMm_ = rectlAt(header, 24);
    file.pixelsPerMm_ = pixelsPerMm(header);
    return file;
}

PictureLayout EmfFile::layout() const
{
    PictureLayout layout;
    layout.devicePixelsPerMm = pixelsPerMm_;
    // Frame units are hundredths of a millimetre, hence the division by 100.
    const double toPixelsX = pixelsPerMm_.width() / 100, toPixelsY = pixelsPerMm_.height() / 100;
    const QRectF frame = frameHundredthsMm_.normalized();
    const QRectF frameDevice(frame.x() * toPixelsX, frame.y() * toPixelsY, frame.width() * toPixelsX,
                             frame.height() * toPixelsY);
    if (isUsableArea(frameDevice)) {
        layout.frame = frameDevice;
        // The natural size is in 96-DPI pixels: 2540 hundredths of a millimetre is one inch, or 96
        // pixels.
        layout.naturalSize = frame.size() * (96 / 2540.0);
        return layout;
    }
    // The bounds are inclusive device pixels.
    const QRectF bounds = boundsPixels_.normalized().adjusted(0, 0, 1, 1);
    if (isUsableArea(bounds)) {
        layout.frame = bounds;
        layout.naturalSize = QSizeF(bounds.width() / pixelsPerMm_.width(), bounds.height() / pixelsPerMm_.height())
            * (96 / 25.4);
    }
    return layout;
}

DcState EmfFile::initialState(const QRectF&) const
{
    return DcState(PageMapping(pixelsPerMm_, MM_TEXT));
}

void EmfFile::play(GdiCanvas& canvas) const
{
    EmfRecordPlayer player(canvas);
    qint64 at = 0;
    while (bytes_.fits(at, RecordHeaderSize)) {
        const quint32 type = bytes_.u32(at);
        const qint64 size = bytes_.u32(at + 4);
        // Playback ends at a size below the 8-byte record header (a size of 0 would never
        // advance), at a size past the end of the data, at EOF, or when chargeRecord returns
        // false.
        if (size < RecordHeaderSize || !bytes_.fits(at, size) || type == emfrecord::EMR_EOF
            || !canvas.chargeRecord())
            return;
        player.play(type, bytes_.sub(at, size));
        at += size;
    }
}

} // namespace metafile
