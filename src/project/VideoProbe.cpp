/*
 * Opens the video in a player made just for this call and reads its length; a platform::Failure
 * while opening gives an empty result.
 */
#include "project/VideoProbe.h"

#include "platform/HandlerGuard.h"
#include "platform/media/MediaPlayer.h"

std::optional<mediafacts::VideoFacts> probeVideo(const QString& path)
{
    MediaPlayer probe;
    try {
        probe.openVideo(path);
    } catch (const platform::Failure&) {
        return std::nullopt;
    }
    mediafacts::VideoFacts facts;
    facts.length = probe.length();
    probe.close();
    return facts;
}
