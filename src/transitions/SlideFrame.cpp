/*
 * Fits a slide's picture to the screen and composes the frames of a slide that pans and zooms.
 * shownRect centres the picture, scaling it down only when it is larger than the screen, and
 * leavesBars tells whether the rest of the screen is more than one percent. composeMovingSlide
 * first fills every row outside the slide's rectangle from the backdrop or a flat colour, then
 * draws the enlarged picture, panned, into a window of the output cut to the visible part of that
 * rectangle.
 */
#include "transitions/SlideFrame.h"

#include <algorithm>

#include "transitions/PanZoom.h"
#include "transitions/PixelBlocks.h"
#include "transitions/TransitionRenderer.h"

namespace slides {

QRect shownRect(QSize picture, QSize screen, bool stretch)
{
    if (stretch || picture.isEmpty())
        return QRect(QPoint(), screen);
    QSize fitted = picture;
    // Only a picture larger than the screen on some axis is scaled, keeping its aspect ratio.
    if (fitted.width() > screen.width() || fitted.height() > screen.height())
        fitted.scale(screen, Qt::KeepAspectRatio);
    return QRect(QPoint((screen.width() - fitted.width()) / 2, (screen.height() - fitted.height()) / 2), fitted);
}

bool leavesBars(QRect shown, QSize screen)
{
    const long long bare = (long long)screen.width() * screen.height() - (long long)shown.width() * shown.height();
    // More than one percent bare: a 1000x1000 screen with 1000x990 shown leaves 10000 bare, and
    // 1000000 is not above 1000000, so false.
    return bare * 100 > (long long)screen.width() * screen.height();
}

void composeMovingSlide(transitions::FrameView backdrop, uint32_t colour, transitions::FrameView enlarged,
                        QPointF topLeft, QRect at, transitions::Frame out)
{
    const QRect inside = at.intersected(QRect(0, 0, out.width, out.height));
    // The backdrop is used only when it covers the whole output; otherwise the colour fills the
    // surround.
    const bool hasBackdrop = backdrop.pixels && backdrop.width >= out.width && backdrop.height >= out.height;
    const bool streamed = (long long)out.width * out.height >= transitions::StreamedFramePixels;
    const auto surround = [&](int row, int x0, int x1) {
        uint32_t* dst = out.pixels + qsizetype(row) * out.stride;
        if (hasBackdrop)
            transitions::copyPixels(dst, backdrop.pixels + qsizetype(row) * backdrop.stride, x0, x1, streamed);
        else
            transitions::fillPixels(dst, x0, x1, colour, streamed);
    };
    for (int row = 0; row < out.height; ++row) {
        // QRect's bottom and right are inclusive, hence the comparison with bottom and the right()
        // + 1 start.
        if (inside.isEmpty() || row < inside.top() || row > inside.bottom()) {
            surround(row, 0, out.width);
        } else {
            surround(row, 0, inside.left());
            surround(row, inside.right() + 1, out.width);
        }
    }
    if (streamed)
        transitions::streamFence();
    if (inside.isEmpty())
        return;
    const transitions::Frame window{out.pixels + qsizetype(inside.top()) * out.stride + inside.left(), inside.width(),
                                    inside.height(), out.stride};
    // topLeft moves by how far `at` was cut at the top left, so the window shows the enlarged
    // picture's part that falls on screen.
    drawPanned(enlarged, topLeft + QPointF(inside.topLeft() - at.topLeft()), window, streamed);
}

} // namespace slides
