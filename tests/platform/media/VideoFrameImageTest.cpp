/*
 * Builds decoder frames in every layout the player receives and checks that
 * media::videoFrameToImage turns them into images with each colour in its place. frameIn fills
 * padded planes with a red and blue quarter pattern in limited-range YCbCr. It writes deeper
 * samples with low filler bits and an optional shift, then points a VideoFrame's components into
 * planes that the frame's shared buffer keeps alive. The first test samples corners and points
 * beside the split for each layout and size. The second checks that an empty frame and one with
 * chroma at a quarter of the width are both refused.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include <memory>
#include <vector>

#include "platform/media/VideoFrameImage.h"

namespace {

// How a decoder lays a frame out in memory, as GStreamer names it.
struct Layout {
    const char* name;
    // 1 or 2 in the table; two-byte samples are written low byte first.
    int bytesPerSample;
    int depth;
    // How far each sample is shifted left within its 16 bits: 6 for P010, so its 10 bits sit at
    // the top.
    int valueShift;
    // Log2 of the chroma subsampling: 1 halves that direction, 0 keeps full resolution.
    int chromaShiftX;
    int chromaShiftY;
    bool interleaved;   // Cb Cr pairs in one plane
    bool crFirst;       // YV12, NV21
};

struct Ycc {
    int y, cb, cr;
};

// The triples the YuvToRgb test expects to convert to pure red and pure blue.
const Ycc kRed{81, 90, 240};
const Ycc kBlue{41, 240, 110};

// Where the quarters meet: on an even sample, so that no 2 x 2 block straddles it.
QPoint splitOf(QSize size) { return QPoint(size.width() / 2 & ~1, size.height() / 2 & ~1); }

// Red in the top-left and bottom-right quarters, blue in the others.
const Ycc& colourAt(int x, int y, QSize size)
{
    // The quarters differ when exactly one coordinate is past the split: 7 x 5 splits at (2, 2),
    // so (3, 0) is blue and (3, 3) is red.
    return (x >= splitOf(size).x()) != (y >= splitOf(size).y()) ? kBlue : kRed;
}

// A limited-range BT.601 frame of `size` in `layout`. Rows are padded with junk beyond their
// samples, and samples deeper than 8 bits carry set bits below their top eight.
media::VideoFrame frameIn(const Layout& layout, QSize size)
{
    constexpr int kPadding = 12;
    // Rounds up, so an odd edge keeps its chroma: width 7 with shift 1 gives (7 + 1) >> 1 = 4
    // samples.
    const int chromaWidth = (size.width() + (1 << layout.chromaShiftX) - 1) >> layout.chromaShiftX;
    const int chromaRows = (size.height() + (1 << layout.chromaShiftY) - 1) >> layout.chromaShiftY;
    const int chromaSamplesInRow = layout.interleaved ? 2 * chromaWidth : chromaWidth;
    auto planes = std::make_shared<std::vector<QByteArray>>();
    planes->reserve(3); // the references below stay valid
    const auto plane = [&](int samplesInRow, int rows) -> QByteArray& {
        // Every byte starts as junk, the padding after each row included, so only written samples
        // hold colour values.
        planes->push_back(QByteArray(rows * (samplesInRow * layout.bytesPerSample + kPadding), char(0xEE)));
        return planes->back();
    };
    QByteArray& luma = plane(size.width(), size.height());
    QByteArray& first = plane(chromaSamplesInRow, chromaRows);
    // Interleaved layouts keep both chroma components in the first plane, so only two planes are
    // pushed.
    QByteArray& second = layout.interleaved ? first : plane(chromaWidth, chromaRows);
    const auto put = [&](QByteArray& bytes, int samplesInRow, int x, int y, int value) {
        // The same stride that component() gives the frame, so writer and reader agree on where
        // each row starts.
        const int stride = samplesInRow * layout.bytesPerSample + kPadding;
        uchar* at = reinterpret_cast<uchar*>(bytes.data()) + y * stride + x * layout.bytesPerSample;
        if (layout.bytesPerSample == 1) {
            *at = uchar(value);
            return;
        }
        const int extra = layout.depth - 8;
        // The value fills the top eight of depth bits, and the bits below get half their range:
        // depth 10, value 240 gives (960 | 1) = 961, and with P010's shift of 6 gives 61504.
        const int sample = ((value << extra) | ((1 << extra) - 1) / 2) << layout.valueShift;
        at[0] = uchar(sample & 0xFF);
        at[1] = uchar(sample >> 8);
    };
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            put(luma, size.width(), x, y, colourAt(x, y, size).y);
    for (int y = 0; y < chromaRows; ++y) {
        for (int x = 0; x < chromaWidth; ++x) {
            // Each chroma sample takes the colour of the first luma pixel it covers; because the
            // split is even, its whole block has that colour.
            const Ycc& c = colourAt(x << layout.chromaShiftX, y << layout.chromaShiftY, size);
            // Cr-first layouts store Cr in the first plane or the first byte of each pair.
            const int firstValue = layout.crFirst ? c.cr : c.cb;
            const int secondValue = layout.crFirst ? c.cb : c.cr;
            if (layout.interleaved) {
                put(first, chromaSamplesInRow, 2 * x, y, firstValue);
                put(first, chromaSamplesInRow, 2 * x + 1, y, secondValue);
            } else {
                put(first, chromaWidth, x, y, firstValue);
                put(second, chromaWidth, x, y, secondValue);
            }
        }
    }

    media::VideoFrame frame;
    frame.size = size;
    // A component is a pointer to its first sample, the row stride in bytes and the byte step
    // between neighbouring samples.
    const auto component = [&](const QByteArray& bytes, int samplesInRow, int offset, int step) {
        return media::VideoFrame::Component{reinterpret_cast<const uchar*>(bytes.constData()) + offset,
                                            samplesInRow * layout.bytesPerSample + kPadding, step};
    };
    const int b = layout.bytesPerSample;
    frame.y = component(luma, size.width(), 0, b);
    const auto firstComponent = layout.interleaved ? component(first, chromaSamplesInRow, 0, 2 * b)
                                                   : component(first, chromaWidth, 0, b);
    // In an interleaved plane the second component starts one sample in, and both step over a
    // pair.
    const auto secondComponent = layout.interleaved ? component(first, chromaSamplesInRow, b, 2 * b)
                                                    : component(second, chromaWidth, 0, b);
    // Undoes the order chosen in the writing loop, so cb and cr always point at their own values.
    frame.cb = layout.crFirst ? secondComponent : firstComponent;
    frame.cr = layout.crFirst ? firstComponent : secondComponent;
    frame.bytesPerSample = b;
    frame.depth = layout.depth;
    frame.valueShift = layout.valueShift;
    frame.chromaShiftX = layout.chromaShiftX;
    frame.chromaShiftY = layout.chromaShiftY;
    // Sharing ownership of the planes keeps the component pointers valid after this function
    // returns.
    frame.buffer = planes;
    return frame;
}

// Every layout GStreamer's app sink hands the player, each in an even and an odd size, and in
// one wide enough for the rows to be converted many samples at a time.
TEST(VideoFrameImage, EachDecoderLayoutShowsItsColoursInTheirPlaces)
{
    // Fields: name, bytes per sample, depth, shift, horizontal and vertical chroma shift,
    // interleaved, Cr first.
    const Layout layouts[] = {
        {"I420", 1, 8, 0, 1, 1, false, false},       {"YV12", 1, 8, 0, 1, 1, false, true},
        {"NV12", 1, 8, 0, 1, 1, true, false},        {"NV21", 1, 8, 0, 1, 1, true, true},
        {"Y42B", 1, 8, 0, 1, 0, false, false},       {"Y444", 1, 8, 0, 0, 0, false, false},
        {"I420_10LE", 2, 10, 0, 1, 1, false, false}, {"I422_10LE", 2, 10, 0, 1, 0, false, false},
        {"Y444_10LE", 2, 10, 0, 0, 0, false, false}, {"I420_12LE", 2, 12, 0, 1, 1, false, false},
        {"Y444_12LE", 2, 12, 0, 0, 0, false, false}, {"P010_10LE", 2, 10, 6, 1, 1, true, false},
        {"P016_LE", 2, 16, 0, 1, 1, true, false},
    };
    for (const Layout& layout : layouts) {
        for (const QSize size : {QSize(8, 4), QSize(7, 5), QSize(53, 6)}) {
            SCOPED_TRACE(std::string(layout.name) + " " + std::to_string(size.width()) + " x "
                         + std::to_string(size.height()));
            QImage image;
            ASSERT_TRUE(media::videoFrameToImage(frameIn(layout, size), image));
            ASSERT_EQ(image.size(), size);
            // Besides the corners, (1, 1) lies inside the top-left quarter and (split x, 1) is the
            // first column of the top-right one.
            const int right = size.width() - 1, bottom = size.height() - 1;
            const struct {
                QPoint at;
                QRgb expected;
            } points[] = {{{0, 0}, qRgb(255, 0, 0)},          {{right, 0}, qRgb(0, 0, 255)},
                          {{0, bottom}, qRgb(0, 0, 255)},     {{right, bottom}, qRgb(255, 0, 0)},
                          {{1, 1}, qRgb(255, 0, 0)},          {{splitOf(size).x(), 1}, qRgb(0, 0, 255)}};
            for (const auto& point : points) {
                const QRgb shown = image.pixel(point.at);
                // Each channel may be off by up to 6 from pure red or blue.
                EXPECT_NEAR(qRed(shown), qRed(point.expected), 6) << point.at.x() << ", " << point.at.y();
                EXPECT_NEAR(qGreen(shown), qGreen(point.expected), 6) << point.at.x() << ", " << point.at.y();
                EXPECT_NEAR(qBlue(shown), qBlue(point.expected), 6) << point.at.x() << ", " << point.at.y();
            }
        }
    }
}

TEST(VideoFrameImage, AFrameWithoutPictureOrWithCoarseChromaIsRefused)
{
    const Layout i420{"I420", 1, 8, 0, 1, 1, false, false};
    media::VideoFrame empty;
    media::VideoFrame quarterChroma = frameIn(i420, QSize(8, 4));
    quarterChroma.chromaShiftX = 2; // Y41B: the program leaves it to GStreamer's conversion
    // A default-constructed frame and a well-formed frame with an unsupported subsampling must
    // both fail.
    for (const media::VideoFrame& frame : {empty, quarterChroma}) {
        QImage image;
        EXPECT_FALSE(media::videoFrameToImage(frame, image));
    }
}

} // namespace
