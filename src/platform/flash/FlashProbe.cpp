/*
 * Opens the file, reads at most kSwfHeaderReadLimit bytes and returns the frame count its header
 * states (0 when the header is unreadable) together with the fixed player version; the result is
 * empty only when the file cannot be opened.
 */
#include "platform/flash/FlashProbe.h"

#include <QFile>

#include "platform/flash/FlashPlayerVersion.h"
#include "platform/flash/SwfHeader.h"

namespace platform {

std::optional<FlashFacts> probeFlashMovie(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const SwfHeaderRead read = readSwfHeader(file.read(kSwfHeaderReadLimit));
    FlashFacts facts;
    facts.totalFrames = read.header ? read.header->frameCount : 0;
    facts.flashVersion = kFlashPlayerVersion;
    return facts;
}

} // namespace platform
