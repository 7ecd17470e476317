/*
 * Builds an eighth-size picture of a progressive JPEG from DC coefficients alone, one pixel per
 * 8×8 block. walk steps over the markers into a Decoder: frame header, DC quantiser steps, DC
 * Huffman tables and restart interval. It decodes each DC scan, first pass or refinement, into
 * every component's dc grid. picture then dequantises, maps each pixel to its block in each
 * component and converts YCbCr to RGB. decodeJpegDcPicture walks twice: first to the frame header
 * only, to check size and memory, then fully.
 */
#include "platform/pictures/JpegDcPicture.h"

#include "platform/pictures/PictureLimits.h"

#include <QtEndian>

#include <array>
#include <vector>

namespace pictures {
namespace {

constexpr int kMaxComponents = 4;
// The DC values and the picture made of them together stay below this, so
// that one slide never takes more than about 600 MB.
constexpr qint64 kMaxDcDecodingBytes = 512LL * 1024 * 1024;

struct Component {
    int id = 0;
    int h = 1; // sampling factors
    int v = 1;
    int quantTable = 0;
    int blocksAcross = 0; // of the whole MCU grid
    int blocksDown = 0;
    // With width 100 and maxH 2, luma (h 2) has 14 blocks across the MCU grid but uses only 13.
    int usedAcross = 0;   // holding picture data (a scan of this component alone covers these)
    int usedDown = 0;
    // Values are stored as decoded, shifted by the point transform; the quantiser step is applied
    // only when sampling.
    std::vector<qint16> dc; // coefficient 0 of every block, before quantisation
    int dcTable = 0;
    // This is the running DC sum of a first pass, reset at each scan start and at each restart.
    int predictor = 0;
};

// For each code length L, minCode holds the first code of that length and maxCode the last, or −1
// when there is none. firstIndex is where that length's values start in `values`.
struct HuffmanTable {
    std::array<int, 17> maxCode{};
    std::array<int, 17> firstIndex{};
    std::array<int, 17> minCode{};
    std::vector<quint8> values;
    bool defined = false;
};

// Entropy-coded bits, with stuffed zero bytes removed; a marker ends them
// (zeros follow).
class ScanBits {
public:
    ScanBits(QByteArrayView bytes, qsizetype start) : bytes_(bytes), pos_(start) {}

    // Bits come most significant first. After a marker or the end of the data, every further bit
    // is zero.
    int bit()
    {
        if (count_ == 0) {
            buffer_ = nextByte();
            count_ = 8;
        }
        --count_;
        return (buffer_ >> count_) & 1;
    }

    int bits(int n)
    {
        int value = 0;
        for (int i = 0; i < n; ++i)
            value = (value << 1) | bit();
        return value;
    }

    // At a restart marker: drops the bits left and steps over the marker.
    void restart()
    {
        count_ = 0;
        atMarker_ = false;
        // nextByte leaves pos_ on any marker it meets, so the search usually finds the RST marker
        // at once. Reading then resumes just past its two bytes.
        while (pos_ + 1 < bytes_.size() && !(quint8(bytes_[pos_]) == 0xFF && quint8(bytes_[pos_ + 1]) >= 0xD0
                                              && quint8(bytes_[pos_ + 1]) <= 0xD7))
            ++pos_;
        pos_ = qMin(pos_ + 2, bytes_.size());
    }

    bool atMarker() const { return atMarker_; }

private:
    quint8 nextByte()
    {
        if (pos_ >= bytes_.size())
            return 0;
        const quint8 byte = quint8(bytes_[pos_]);
        if (byte != 0xFF) {
            ++pos_;
            return byte;
        }
        // 0xFF 0x00 stands for a data byte 0xFF. Any other byte after 0xFF is a marker, which is
        // left unconsumed.
        if (pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == 0) {
            pos_ += 2;
            return 0xFF;
        }
        atMarker_ = true;
        return 0;
    }

    QByteArrayView bytes_;
    qsizetype pos_;
    quint8 buffer_ = 0;
    int count_ = 0;
    bool atMarker_ = false;
};

struct Decoder {
    QByteArrayView jpeg;
    int width = 0;
    int height = 0;
    bool progressive = false;
    std::vector<Component> components;
    // Only each table's first entry, the DC step, is kept. It starts at 1, so a scan using a table
    // never defined keeps its values unscaled.
    std::array<int, 4> dcQuant{1, 1, 1, 1};
    std::array<HuffmanTable, 4> dcTables;
    int restartInterval = 0;
    int maxH = 1;
    int maxV = 1;
    QString error;
};

int u16At(QByteArrayView bytes, qsizetype at) { return qFromBigEndian<quint16>(bytes.data() + at); }

bool readFrame(Decoder& d, QByteArrayView segment, bool progressive)
{
    // The first byte is the sample precision, so 12-bit frames are refused here.
    if (segment.size() < 6 || quint8(segment[0]) != 8) {
        d.error = QStringLiteral("only 8-bit JPEG pictures can be read this way");
        return false;
    }
    d.height = u16At(segment, 1);
    d.width = u16At(segment, 3);
    d.progressive = progressive;
    const int count = quint8(segment[5]);
    if (count < 1 || count > kMaxComponents || segment.size() < 6 + 3 * count || d.width == 0 || d.height == 0) {
        d.error = QStringLiteral("the JPEG frame header is damaged");
        return false;
    }
    d.components.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        Component& c = d.components[size_t(i)];
        c.id = quint8(segment[6 + 3 * i]);
        // Sampling factors are clamped to 1..4 and the table id masked to 0..3, which keeps later
        // indexing inside the arrays.
        c.h = qBound(1, quint8(segment[7 + 3 * i]) >> 4, 4);
        c.v = qBound(1, quint8(segment[7 + 3 * i]) & 15, 4);
        c.quantTable = quint8(segment[8 + 3 * i]) & 3;
        d.maxH = qMax(d.maxH, c.h);
        d.maxV = qMax(d.maxV, c.v);
    }
    // MCU counts round up. A 100×75 picture with maxH = maxV = 2 has 7×5 MCUs of 16×16 pixels.
    const int mcusAcross = (d.width + 8 * d.maxH - 1) / (8 * d.maxH);
    const int mcusDown = (d.height + 8 * d.maxV - 1) / (8 * d.maxV);
    for (Component& c : d.components) {
        c.blocksAcross = mcusAcross * c.h;
        c.blocksDown = mcusDown * c.v;
        c.usedAcross = int((qint64(d.width) * c.h / d.maxH + 7) / 8);
        c.usedDown = int((qint64(d.height) * c.v / d.maxV + 7) / 8);
    }
    return true;
}

void readQuantisation(Decoder& d, QByteArrayView segment)
{
    qsizetype at = 0;
    while (at < segment.size()) {
        const int precision = quint8(segment[at]) >> 4;
        const int table = quint8(segment[at]) & 3;
        // A table with 16-bit entries takes 128 bytes and one with 8-bit entries 64. A truncated
        // table stops the reading but keeps the tables already read.
        const qsizetype length = precision ? 128 : 64;
        if (at + 1 + length > segment.size())
            return;
        d.dcQuant[size_t(table)] = precision ? u16At(segment, at + 1) : quint8(segment[at + 1]);
        at += 1 + length;
    }
}

void readHuffman(Decoder& d, QByteArrayView segment)
{
    qsizetype at = 0;
    // Each table is a class and id byte, 16 counts of codes per length, then the values. AC tables
    // (class 1) are stepped over.
    while (at + 17 <= segment.size()) {
        const int tableClass = quint8(segment[at]) >> 4;
        const int id = quint8(segment[at]) & 3;
        int total = 0;
        std::array<int, 17> counts{};
        for (int length = 1; length <= 16; ++length)
            total += counts[size_t(length)] = quint8(segment[at + length]);
        if (at + 17 + total > segment.size())
            return;
        if (tableClass == 0) {
            HuffmanTable& table = d.dcTables[size_t(id)];
            table.values.assign(segment.begin() + at + 17, segment.begin() + at + 17 + total);
            int code = 0;
            int index = 0;
            // Codes of one length are consecutive, and each longer length starts at twice the
            // previous end. Counts 0, 2, 1 give codes 00 and 01 at length 2, then 100 at length 3.
            for (int length = 1; length <= 16; ++length) {
                table.firstIndex[size_t(length)] = index;
                table.minCode[size_t(length)] = code;
                code += counts[size_t(length)];
                index += counts[size_t(length)];
                table.maxCode[size_t(length)] = counts[size_t(length)] ? code - 1 : -1;
                code <<= 1;
            }
            table.defined = true;
        }
        at += 17 + total;
    }
}

// The next Huffman-coded value; -1 for a code the table does not hold.
int decodeHuffman(const HuffmanTable& table, ScanBits& bits)
{
    // Bits are added one by one until the code fits under that length's maxCode. With the table
    // above, bits 1, 0, 0 give code 4 at length 3, and so the third value.
    int code = 0;
    for (int length = 1; length <= 16; ++length) {
        code = (code << 1) | bits.bit();
        if (code <= table.maxCode[size_t(length)]) {
            const size_t index = size_t(table.firstIndex[size_t(length)] + code - table.minCode[size_t(length)]);
            return index < table.values.size() ? table.values[index] : -1;
        }
    }
    return -1;
}

// This turns a size-bit field into a signed difference; fields whose top bit is 0 are negative.
// With size 3, bits 010 (2) give 2 − 8 + 1 = −5, while 110 (6) stays 6.
int extend(int value, int size) { return size && value < (1 << (size - 1)) ? value - (1 << size) + 1 : value; }

// One block of a DC scan: the first pass codes the difference to the
// previous block, a refinement pass one more bit.
bool decodeBlock(Decoder& d, Component& c, int bx, int by, bool refining, int shift, ScanBits& bits)
{
    // Blocks outside the grid are skipped without reading any bits.
    if (bx >= c.blocksAcross || by >= c.blocksDown)
        return true;
    qint16& dc = c.dc[size_t(by) * size_t(c.blocksAcross) + size_t(bx)];
    if (refining) {
        dc = qint16(dc | (bits.bit() << shift));
        return true;
    }
    const int size = decodeHuffman(d.dcTables[size_t(c.dcTable)], bits);
    // A DC difference in 8-bit JPEG needs at most 11 bits. A larger size or an unknown code stops
    // the scan.
    if (size < 0 || size > 11)
        return false;
    c.predictor += extend(bits.bits(size), size);
    // The first pass scales by the point transform: predictor 5 with shift 1 stores 10, leaving
    // bit 0 for a refinement.
    dc = qint16(c.predictor * (1 << shift));
    return true;
}

// Units of one scan: MCUs when it interleaves components, else blocks of the one.
bool decodeDcScan(Decoder& d, const std::vector<Component*>& scan, bool refining, int shift, ScanBits& bits)
{
    const bool interleaved = scan.size() > 1;
    // An interleaved scan runs over MCUs, each with h×v blocks per component. A scan of one
    // component visits only its used blocks, one block per unit.
    const int across = interleaved ? (d.width + 8 * d.maxH - 1) / (8 * d.maxH) : scan[0]->usedAcross;
    const int down = interleaved ? (d.height + 8 * d.maxV - 1) / (8 * d.maxV) : scan[0]->usedDown;
    qint64 unit = 0;
    for (Component* c : scan)
        c->predictor = 0;
    for (int y = 0; y < down; ++y) {
        for (int x = 0; x < across; ++x, ++unit) {
            // Every restartInterval units, the reader skips an RST marker and the predictors
            // restart from zero. An interval of 4 restarts before units 4, 8 and 12.
            if (d.restartInterval && unit > 0 && unit % d.restartInterval == 0) {
                bits.restart();
                for (Component* c : scan)
                    c->predictor = 0;
            }
            for (Component* c : scan) {
                const int blocksAcross = interleaved ? c->h : 1;
                const int blocksDown = interleaved ? c->v : 1;
                for (int v = 0; v < blocksDown; ++v)
                    for (int h = 0; h < blocksAcross; ++h)
                        if (!decodeBlock(d, *c, x * blocksAcross + h, y * blocksDown + v, refining, shift, bits))
                            return false;
            }
            if (bits.atMarker())
                return false; // the data ends early: the rest stays grey
        }
    }
    return true;
}

void readScan(Decoder& d, QByteArrayView segment, qsizetype dataStart)
{
    // The scan header is the component count, then an id and a table byte for each component, then
    // spectral start, spectral end and the approximation byte.
    const int count = segment.isEmpty() ? 0 : quint8(segment[0]);
    if (count < 1 || segment.size() < 1 + 2 * count + 3 || d.components.empty())
        return;
    const int spectralStart = quint8(segment[1 + 2 * count]);
    const int approximation = quint8(segment[3 + 2 * count]);
    if (spectralStart != 0)
        return; // AC coefficients: not needed at an eighth
    std::vector<Component*> scan;
    for (int i = 0; i < count; ++i) {
        for (Component& c : d.components) {
            if (c.id == quint8(segment[1 + 2 * i])) {
                c.dcTable = (quint8(segment[2 + 2 * i]) >> 4) & 3;
                scan.push_back(&c);
            }
        }
    }
    // A nonzero high nibble means earlier passes exist, so this pass refines. The low nibble is
    // the bit position it codes.
    const bool refining = (approximation >> 4) != 0;
    for (Component* c : scan)
        if (!refining && !d.dcTables[size_t(c->dcTable)].defined)
            return;
    if (scan.empty())
        return;
    ScanBits bits(d.jpeg, dataStart);
    decodeDcScan(d, scan, refining, approximation & 15, bits);
}

// Where the entropy-coded data that starts at `at` ends: at the next marker
// that is neither a stuffed byte nor a restart.
qsizetype endOfScanData(QByteArrayView jpeg, qsizetype at)
{
    // Stuffed bytes, fill bytes and RST markers all belong to the data; any other marker ends it.
    while (at + 1 < jpeg.size()) {
        if (quint8(jpeg[at]) == 0xFF) {
            const quint8 next = quint8(jpeg[at + 1]);
            if (next != 0 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7))
                return at;
        }
        ++at;
    }
    return jpeg.size();
}

// Walks the markers; with `decodeScans` also reads the DC scans.
bool walk(Decoder& d, bool decodeScans)
{
    const QByteArrayView jpeg = d.jpeg;
    if (jpeg.size() < 4 || quint8(jpeg[0]) != 0xFF || quint8(jpeg[1]) != 0xD8) {
        d.error = QStringLiteral("the file is not a JPEG picture");
        return false;
    }
    qsizetype at = 2;
    while (at + 4 <= jpeg.size()) {
        if (quint8(jpeg[at]) != 0xFF) {
            ++at; // garbage between segments
            continue;
        }
        const quint8 marker = quint8(jpeg[at + 1]);
        // Fill bytes, TEM and restart markers have no length field.
        if (marker == 0xFF || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == 0xD9)
            break;
        const qsizetype length = u16At(jpeg, at + 2);
        if (length < 2 || at + 2 + length > jpeg.size())
            break;
        const QByteArrayView segment = jpeg.sliced(at + 4, length - 2);
        const qsizetype next = at + 2 + length;
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            if (!readFrame(d, segment, marker == 0xC2))
                return false;
            // readJpegFrame and the size check need nothing past the frame header. The zeroed dc
            // grids leave blocks no scan reaches at mid grey (128).
            if (!decodeScans)
                return true;
            for (Component& c : d.components)
                c.dc.assign(size_t(c.blocksAcross) * size_t(c.blocksDown), 0);
        } else if ((marker >= 0xC3 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            d.error = QStringLiteral("the JPEG coding (lossless or arithmetic) is not read this way");
            return false;
        } else if (marker == 0xDB) {
            readQuantisation(d, segment);
        } else if (marker == 0xC4) {
            readHuffman(d, segment);
        } else if (marker == 0xDD && segment.size() >= 2) {
            d.restartInterval = u16At(segment, 0);
        } else if (marker == 0xDA) {
            if (d.components.empty())
                break;
            readScan(d, segment, next);
            // Whatever readScan decoded, walking resumes at the first marker past the scan's data.
            at = endOfScanData(jpeg, next);
            continue;
        }
        at = next;
    }
    if (d.components.empty()) {
        d.error = QStringLiteral("the JPEG picture has no frame header");
        return false;
    }
    return true;
}

quint8 clampByte(int value) { return quint8(qBound(0, value, 255)); }

// The 8 x 8 average of a block of a component, as a sample.
int sampleOf(const Decoder& d, const Component& c, int x, int y)
{
    // Pixel coordinates scale to the component's grid. With maxH 2, a chroma component with h 1
    // uses block x/2 for pixel x.
    const int bx = x * c.h / d.maxH;
    const int by = y * c.v / d.maxV;
    const int coefficient = c.dc[size_t(by) * size_t(c.blocksAcross) + size_t(bx)] * d.dcQuant[size_t(c.quantTable)];
    // Dividing the DC by 8 gives the block's mean, and adding 128 undoes the level shift. A
    // dequantised DC of 80 gives 138.
    return coefficient / 8 + 128;
}

QImage picture(const Decoder& d, QString* error)
{
    QImage image = allocatePicture((d.width + 7) / 8, (d.height + 7) / 8, QImage::Format_RGB32, error);
    if (image.isNull())
        return {};
    // decodeJpegDcPicture lets only 1 or 3 components through: three are read as YCbCr, one as
    // grey.
    const bool colour = d.components.size() == 3;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int luma = sampleOf(d, d.components[0], x, y);
            if (!colour) {
                line[x] = qRgb(clampByte(luma), clampByte(luma), clampByte(luma));
                continue;
            }
            const double cb = sampleOf(d, d.components[1], x, y) - 128;
            const double cr = sampleOf(d, d.components[2], x, y) - 128;
            // These are the full-range JFIF YCbCr-to-RGB factors.
            line[x] = qRgb(clampByte(qRound(luma + 1.402 * cr)), clampByte(qRound(luma - 0.344136 * cb - 0.714136 * cr)),
                           clampByte(qRound(luma + 1.772 * cb)));
        }
    }
    return image;
}

} // namespace

std::optional<JpegFrame> readJpegFrame(QByteArrayView jpeg)
{
    Decoder d;
    d.jpeg = jpeg;
    if (!walk(d, false))
        return std::nullopt;
    JpegFrame frame{d.width, d.height, d.progressive, 0};
    for (const Component& c : d.components)
        frame.coefficientBytes += qint64(c.blocksAcross) * c.blocksDown * 64 * qint64(sizeof(qint16));
    return frame;
}

QImage decodeJpegDcPicture(QByteArrayView jpeg, QString* error)
{
    Decoder d;
    d.jpeg = jpeg;
    if (!walk(d, false)) {
        *error = d.error;
        return {};
    }
    if (!d.progressive || (d.components.size() != 1 && d.components.size() != 3)) {
        *error = d.progressive ? QStringLiteral("only grey and YCbCr progressive JPEG pictures can be read at an eighth")
                               : QStringLiteral("the JPEG picture is not progressive");
        return {};
    }
    *error = checkDimensions((d.width + 7) / 8, (d.height + 7) / 8);
    if (!error->isEmpty())
        return {};
    // The total is the output at 4 bytes a pixel plus one 16-bit DC per block. For 8000×6000 with
    // 4:2:0 sampling, that is 3 000 000 + 2 × 1 125 000 = 5 250 000 bytes.
    qint64 needed = qint64((d.width + 7) / 8) * ((d.height + 7) / 8) * 4;
    for (const Component& c : d.components)
        needed += qint64(c.blocksAcross) * c.blocksDown * qint64(sizeof(qint16));
    if (needed > kMaxDcDecodingBytes) {
        *error = QStringLiteral("even at an eighth of its size the picture would take %1 MB, more than the limit of %2 MB")
                     .arg(needed / (1024 * 1024))
                     .arg(kMaxDcDecodingBytes / (1024 * 1024));
        return {};
    }
    // A fresh Decoder is used, since the first walk stopped at the frame header.
    Decoder full;
    full.jpeg = jpeg;
    if (!walk(full, true)) {
        *error = full.error;
        return {};
    }
    return picture(full, error);
}

} // namespace pictures
