#pragma once

#include <QImage>
#include <QSize>

// The reduced-scale rule of the picture loader. A caller that will show a
// picture at some size passes that size as the target; a larger picture is
// then reduced, keeping its aspect ratio, to the smallest size that still
// covers the target (both sides at least the target's). That is enough pixels
// whether the caller stretches the picture over the target, fits it inside,
// or crops it. Pictures are never enlarged, and an empty or invalid target
// means the picture's own size.
namespace pictures {

QSize coverSize(QSize picture, QSize target);

// `image` reduced by the rule above (smooth scaling); unchanged when it is
// already small enough.
QImage reduceToCover(const QImage& image, QSize target);

} // namespace pictures
