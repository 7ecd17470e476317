/*
 * Turns a photo file into a PreparedSlide for one screen look: two portraits side by side, or one
 * photo fitted to its shown rectangle with an optional blurred backdrop and an enlarged copy for
 * pan and zoom. prepareSlide loads the file and picks the case; pairedPortraits and prepareMove
 * build the pictures.
 */
#include "saver/players/SlidePreparation.h"

#include <QPainter>

#include "platform/pictures/PictureLoader.h"
#include "transitions/BlurredBackdrop.h"
#include "transitions/SlideFrame.h"

QImage pairedPortraits(const QImage& left, const QImage& right, QSize screen)
{
    QImage pair(screen, QImage::Format_ARGB32_Premultiplied);
    pair.fill(Qt::transparent);
    QPainter painter(&pair);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int half = screen.width() / 2;
    // The right half takes any odd pixel: on a 1921-wide screen the halves are 960 and 961 wide.
    const QRect halves[2] = {QRect(0, 0, half, screen.height()), QRect(half, 0, screen.width() - half, screen.height())};
    const QImage* pictures[2] = {&left, &right};
    for (int i = 0; i < 2; ++i) {
        const QSize fitted = pictures[i]->size().scaled(halves[i].size(), Qt::KeepAspectRatio);
        const QPoint corner = halves[i].topLeft()
                              + QPoint((halves[i].width() - fitted.width()) / 2, (halves[i].height() - fitted.height()) / 2);
        painter.drawImage(QRect(corner, fitted), *pictures[i]);
    }
    return pair;
}

namespace {

// The moving picture and its move, for a picture shown at `shown`.
void prepareMove(PreparedSlide& slide, const QImage& loaded, QRect shown, const SlideLook& look)
{
    const double scale = slides::panZoomScale(look.panZoomPercent, look.moveMs);
    // A scale of 1 or less leaves enlarged null, so the caller then scales the picture to its
    // shown size.
    if (scale <= 1.0 || shown.isEmpty())
        return;
    slide.move = slides::PanMove(shown.size(), scale, look.moveMs, look.backwards);
    slide.enlarged = loaded.scaled(slide.move.enlarged(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
}

} // namespace

PreparedSlide prepareSlide(const QString& path, const SlideLook& look, const QString& partner)
{
    pictures::LoadedPicture loaded = pictures::loadPicture(path, look.screen);
    PreparedSlide slide;
    slide.taken = loaded.taken;
    slide.error = loaded.error;
    // A failed load or an empty screen returns the picture as loaded, with the load's error.
    if (loaded.image.isNull() || look.screen.isEmpty()) {
        slide.picture = loaded.image;
        return slide;
    }
    if (look.fill == PortraitFill::Pair && !partner.isEmpty() && isPortrait(loaded.image)) {
        const pictures::LoadedPicture second = pictures::loadPicture(partner, look.screen);
        // If the partner is not a portrait, the slide falls through to the single-photo path.
        if (isPortrait(second.image)) {
            slide.picture = pairedPortraits(loaded.image, second.image, look.screen);
            slide.paired = true;
            return slide;
        }
    }
    const QRect shown = slides::shownRect(loaded.image.size(), look.screen, look.stretch);
    if (look.fill == PortraitFill::Blur && slides::leavesBars(shown, look.screen))
        slide.backdrop = slides::blurredBackdrop(loaded.image, look.screen);
    prepareMove(slide, loaded.image, shown, look);
    if (slide.enlarged.isNull() && shown.size() != loaded.image.size())
        slide.picture = loaded.image.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else
        slide.picture = loaded.image;
    return slide;
}
