#pragma once

#include <QString>
#include <QtGlobal>

// What the music of a player needs from a media player: one file at a time,
// opened by name, played, stopped and closed, and polled for its position and
// length in milliseconds. The end of a track is seen as position >= length.
class MusicPlayerPort {
public:
    virtual ~MusicPlayerPort() = default;

    // Raises platform::Failure when the file cannot be opened; the player is
    // then closed.
    virtual void open(const QString& path) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    // Releases the file; harmless when nothing is open.
    virtual void close() = 0;
    virtual qint64 position() const = 0;
    virtual qint64 length() const = 0;
};
