#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

#include "project/ShowOptions.h"
#include "transitions/PanZoom.h"

// A slide made ready for the screen, off the window's thread: the photo at the
// size it shows at, the blurred backdrop around a photo that leaves bars, the
// photo enlarged for pan and zoom, and the date it was taken.
struct SlideLook {
    QSize screen;                 // device pixels
    bool stretch = false;         // the picture is stretched over the screen
    PortraitFill fill = PortraitFill::Black;
    int panZoomPercent = 0;       // 0: the picture stands still
    qint64 moveMs = 0;            // how long the move takes
    bool backwards = false;       // the move runs the other way (slides alternate)

    bool operator==(const SlideLook&) const = default;
};

struct PreparedSlide {
    QImage picture;       // at the size it shows at (shownRect), or as loaded where it moves
    QImage backdrop;      // blurred fill at the screen's size; null for none
    QImage enlarged;      // the picture at move.enlarged(); null when it stands still
    slides::PanMove move;
    QDateTime taken;      // invalid where the photo does not say
    QString error;        // empty on success
    bool paired = false;  // the partner portrait shares the screen (picture holds both)
};

// Loads `path` and makes it ready for `look`. With the fill "pair" and a
// `partner` path, two portrait photos are laid side by side on one picture of
// the screen's size, each in its half; otherwise the partner is left for later.
PreparedSlide prepareSlide(const QString& path, const SlideLook& look, const QString& partner = {});

// Two portrait pictures side by side on a transparent picture of `screen`, each
// reduced to fit its half and centred in it.
QImage pairedPortraits(const QImage& left, const QImage& right, QSize screen);

inline bool isPortrait(const QImage& picture) { return picture.height() > picture.width(); }
