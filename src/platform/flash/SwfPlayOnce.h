#pragma once

#include <optional>

#include <QByteArray>
#include <QByteArrayView>

// A movie that plays once and stays on its last frame: the main timeline gets a stop
// action at the start of its last frame, so that the movie's own actions of that frame
// still run after it (a scripted "go to frame 1" still loops, as it would in a player
// told not to loop). The result is a plain "FWS" file.
namespace platform {

// Nothing when the movie cannot be read up to a frame, when its uncompressed length
// would pass `maxLength`, or when its scripts are ActionScript 3, which runs no frame
// actions of this kind.
std::optional<QByteArray> playOnceMovie(QByteArrayView file, qsizetype maxLength);

} // namespace platform
