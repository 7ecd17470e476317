#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

#include <gtest/gtest.h>

// Small picture files built byte by byte for the loader's tests.
namespace fixtures {

struct PcxSpec {
    int version = 5;
    int bitsPerPixel = 8;
    int planes = 1;
    int xMin = 0;
    int yMin = 0;
    int width = 1;
    int height = 1;
    int bytesPerLine = 2;
    bool rle = true;
    QList<QRgb> headerPalette; // up to 16 colours
    QList<QRgb> endPalette;    // 256 colours, or none
    QByteArray lines;          // decoded scan lines, each `planes` runs of `bytesPerLine`
};

// ZSoft run-length coding of a byte stream (runs of up to 63 bytes; a single
// byte of 0xC0 or more is written as a run of one).
QByteArray pcxRle(const QByteArray& decoded);
QByteArray pcxFile(const PcxSpec& spec);

// The DCX magic, the page table (ended by zero) and the pages.
QByteArray dcxFile(const QList<QByteArray>& pages);

struct TgaSpec {
    int imageType = 2;
    int depth = 24;
    int width = 1;
    int height = 1;
    int descriptor = 0;
    QByteArray id;
    int mapFirst = 0;
    int mapLength = 0;
    int mapEntryBits = 0;
    QByteArray colourMap; // present when mapEntryBits is set
    QByteArray data;      // pixel data as stored
};

QByteArray tgaFile(const TgaSpec& spec);

// The start of a baseline greyscale JPEG, up to its scan header, that
// declares the given size.
QByteArray jpegHeader(int width, int height);

// `image` written by Qt in `format` ("png", "jpeg", "bmp", "tiff", "ico").
QByteArray encoded(const QImage& image, const char* format);

// An icon file holding the given pictures, in that order.
QByteArray iconFile(const QList<QImage>& images);

// A JPEG with an EXIF segment recording the orientation (1 to 8).
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation);

// A picture of four flat quadrants: top left, top right, bottom left, bottom right.
QImage quadrants(int width, int height, const QList<QRgb>& colours);

// Whether two colours agree within `tolerance` on each channel.
::testing::AssertionResult colourNear(QRgb actual, QRgb expected, int tolerance = 0);

} // namespace fixtures
