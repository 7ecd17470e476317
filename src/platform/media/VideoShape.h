#pragma once

#include <QRect>
#include <QSize>
#include <QTransform>

// How a video's decoded frames are shown: at the shape the stream states
// (frame size times the sample aspect ratio, so a 720 x 576 frame of 16:9
// content shows 16:9) and turned as its container says (the display matrix a
// phone writes for portrait video).
namespace media {

struct VideoShape {
    QSize frameSize;       // as decoded
    int sampleAspectNum = 1; // width of one sample against its height
    int sampleAspectDen = 1;
    int rotation = 0;        // clockwise degrees to turn a frame upright: 0, 90, 180 or 270

    // The frame's shape on screen, sample aspect and rotation applied; empty
    // when the frame size is not known.
    QSize displaySize() const;
};

// The rotation an "image-orientation" tag value names ("rotate-90", ...); 0
// for anything else (mirrored orientations show unmirrored but turned alike).
int rotationOfOrientationTag(const char* orientation);

// The largest rectangle of `shape`'s proportions inside `area`, centred;
// all of `area` when `shape` is empty.
QRect fittedRect(QSize shape, const QRect& area);

// Maps a frame of `frameSize` onto `target` (a rectangle of the shown shape),
// turned by `rotation` degrees clockwise.
QTransform frameToTarget(QSize frameSize, int rotation, const QRect& target);

} // namespace media
