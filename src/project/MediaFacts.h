#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "platform/flash/FlashFacts.h"

// The read-only memo of the Flash and video pages: the medium's path on the
// first line, then facts about the file. Only the first line is project data.
namespace mediafacts {

// A file size in kilobytes: bytes / 1024 rounded to the nearest, halves to even.
qint64 kilobytes(qint64 bytes);

// The facts a player reports after opening a medium.
using FlashFacts = platform::FlashFacts;
struct VideoFacts {
    qint64 length = 0; // the player's length; the frame step count is length / 10
};

// Probes supplied by the Flash and video players. Each returns nothing when it cannot open the file.
using FlashProbe = std::function<std::optional<FlashFacts>(const QString& path)>;
using VideoProbe = std::function<std::optional<VideoFacts>(const QString& path)>;
void setProbes(FlashProbe flash, VideoProbe video);

// "path\r\nFile size: K Kb.\r\nFrames number: F\r\nFlash version: V", as far as the facts could be read.
QString flashMemoText(const QString& path);
// "path\r\nFile size: K Kb.\r\nFrames number: F\r\nFile length: L", as far as the facts could be read.
QString videoMemoText(const QString& path);

QString firstLine(const QString& memoText);

} // namespace mediafacts
