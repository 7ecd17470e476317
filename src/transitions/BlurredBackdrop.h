#pragma once

#include <QImage>
#include <QSize>

// What fills the screen around a photo that does not cover it (a portrait
// photo on a landscape screen): the same photo scaled to cover the screen,
// heavily blurred and darkened. Made once per slide, off the window's thread.
namespace slides {

// `picture` covering `screen`, blurred and darkened; a null image for an
// empty picture or screen. The blur is done on a picture a sixteenth of the
// screen's size and enlarged smoothly, so it costs about as much as one
// smooth reduction of the photo.
QImage blurredBackdrop(const QImage& picture, QSize screen);

} // namespace slides
