/*
 * Recognises a WMF by its placeable key or its standard header, remembers where the records start,
 * and derives the picture frame and initial mapping. forEachRecord is the only record walker.
 * layout uses it through firstWindow to find the frame of a file without a placeable header, and
 * play uses it to hand each record to a WmfRecordPlayer bound to the canvas. initialState makes
 * the frame both window and viewport, so records that set no mapping draw in frame units
 * unchanged.
 */
#include "platform/metafile/WmfFile.h"

#include "platform/metafile/WmfRecordPlayer.h"

namespace metafile {

namespace {

// The placeable header precedes the 18-byte standard header, so records then begin at byte 40.
constexpr qint64 PlaceableHeaderSize = 22;
constexpr qint64 MetaHeaderSize = 18;
constexpr qint64 RecordHeaderSize = 6;
constexpr double DefaultUnitsPerInch = 1440;

bool isMetaHeader(ByteView bytes, qint64 at)
{
    const quint16 type = bytes.u16(at), headerWords = bytes.u16(at + 2), version = bytes.u16(at + 4);
    return bytes.fits(at, MetaHeaderSize) && (type == 1 || type == 2) && headerWords == MetaHeaderSize / 2
        && (version == 0x0100 || version == 0x0300);
}

// Calls visit(function, parameters, sizeInWords) for each record until EOF,
// the end of the data, a record whose size is impossible, or visit returning false.
template <typename Visit>
void forEachRecord(ByteView bytes, qint64 at, Visit&& visit)
{
    while (bytes.fits(at, RecordHeaderSize)) {
        // The size field counts 16-bit words, including the 6-byte record header; e.g. a size of 5
        // words is 10 bytes, leaving 4 bytes of parameters.
        const qint64 sizeBytes = qint64(bytes.u32(at)) * 2;
        const quint16 function = bytes.u16(at + 4);
        // A size under 3 words would never move `at` past the header, so the walk would repeat the
        // same record; such a size ends the walk, as does a record running past the data.
        if (sizeBytes < RecordHeaderSize || !bytes.fits(at, sizeBytes) || function == wmfrecord::META_EOF)
            return;
        // The parameter view excludes the record header, and the size is passed in words so a
        // player can tell record forms apart by their length.
        if (!visit(function, bytes.sub(at + RecordHeaderSize, sizeBytes - RecordHeaderSize), sizeBytes / 2))
            return;
        at += sizeBytes;
    }
}

} // namespace

bool WmfFile::looksLikeWmf(ByteView bytes)
{
    return bytes.u32(0) == PlaceableKey || isMetaHeader(bytes, 0);
}

std::optional<WmfFile> WmfFile::open(ByteView bytes, QString* error)
{
    WmfFile file;
    file.bytes_ = bytes;
    if (bytes.u32(0) == PlaceableKey) {
        if (!isMetaHeader(bytes, PlaceableHeaderSize)) {
            *error = bytes.fits(0, PlaceableHeaderSize + MetaHeaderSize)
                ? QStringLiteral("The placeable metafile header is not followed by a metafile header.")
                : QStringLiteral("The metafile ends inside its header.");
            return std::nullopt;
        }
        // The two corners are signed 16-bit values; normalizing gives a positive size even when
        // they are stored reversed.
        const QRectF bounds = QRectF(QPointF(bytes.i16(6), bytes.i16(8)), QPointF(bytes.i16(10), bytes.i16(12)))
                                  .normalized();
        // Unusable bounds stay unset, so layout falls back to the first window the records set.
        if (isUsableArea(bounds))
            file.placeableBounds_ = bounds;
        const quint16 inch = bytes.u16(14);
        // A zero units-per-inch field would divide by zero in layout, so 1440 is used instead.
        file.unitsPerInch_ = inch != 0 ? inch : DefaultUnitsPerInch;
        file.firstRecord_ = PlaceableHeaderSize + MetaHeaderSize;
        return file;
    }
    if (!isMetaHeader(bytes, 0)) {
        *error = QStringLiteral("The data has no Windows metafile header.");
        return std::nullopt;
    }
    file.firstRecord_ = MetaHeaderSize;
    return file;
}

// Stops as soon as both records are found. Each pair is stored y first. A missing origin counts as
// (0,0), while a missing extent gives no window.
std::optional<QRectF> WmfFile::firstWindow() const
{
    std::optional<QPointF> origin;
    std::optional<QSizeF> extent;
    forEachRecord(bytes_, firstRecord_, [&](quint16 function, ByteView params, qint64) {
        if (function == wmfrecord::META_SETWINDOWORG && !origin && params.fits(0, 4))
            origin = QPointF(params.i16(2), params.i16(0));
        else if (function == wmfrecord::META_SETWINDOWEXT && !extent && params.fits(0, 4))
            extent = QSizeF(params.i16(2), params.i16(0));
        return !(origin && extent);
    });
    if (!extent)
        return std::nullopt;
    // Negative extents are normalized; e.g. origin (0,0) with extent (1000,-500) gives a 1000×500
    // window at (0,-500).
    const QRectF window = QRectF(origin.value_or(QPointF()), *extent).normalized();
    return isUsableArea(window) ? std::optional<QRectF>(window) : std::nullopt;
}

PictureLayout WmfFile::layout() const
{
    PictureLayout layout;
    if (placeableBounds_) {
        layout.frame = *placeableBounds_;
        // Bounds in file units are converted to 96-dpi pixels; e.g. a 2880×1440 box at 1440 units
        // per inch gives 192×96.
        layout.naturalSize = placeableBounds_->size() * (96.0 / unitsPerInch_);
        layout.devicePixelsPerMm = QSizeF(unitsPerInch_ / 25.4, unitsPerInch_ / 25.4);
        return layout;
    }
    // Without a placeable header the file's own units are taken as 96-dpi pixels.
    layout.devicePixelsPerMm = QSizeF(96 / 25.4, 96 / 25.4);
    if (const std::optional<QRectF> window = firstWindow()) {
        layout.frame = *window;
        layout.naturalSize = window->size();
    }
    return layout;
}

DcState WmfFile::initialState(const QRectF& frame) const
{
    // Device space is in the file's units, so this matches the devicePixelsPerMm that layout
    // reports.
    const double pixelsPerMm = (placeableBounds_ ? unitsPerInch_ : 96.0) / 25.4;
    // The anisotropic mode lets the window and viewport extents below, and later records, take
    // effect.
    PageMapping mapping(QSizeF(pixelsPerMm, pixelsPerMm), MM_ANISOTROPIC);
    // With identical window and viewport the mapping starts as the identity on the frame; an
    // unusable frame keeps the default extents of 1.
    if (isUsableArea(frame)) {
        mapping.setWindowOrg(frame.topLeft());
        mapping.setWindowExt(frame.size());
        mapping.setViewportOrg(frame.topLeft());
        mapping.setViewportExt(frame.size());
    }
    return DcState(mapping);
}

void WmfFile::play(GdiCanvas& canvas) const
{
    WmfRecordPlayer player(canvas);
    forEachRecord(bytes_, firstRecord_, [&](quint16 function, ByteView params, qint64 sizeWords) {
        // A false result from chargeRecord stops the walk, leaving what was drawn so far.
        if (!canvas.chargeRecord())
            return false;
        player.play(function, params, sizeWords);
        return true;
    });
}

} // namespace metafile
