#pragma once

#include <optional>

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// The playing time of MPEG audio (.mp3 and its layer I and II kin), found by
// walking the frame headers, or read from a Xing/Info header when the first
// frame carries one. Needed for files without such a header: the media
// backend learns their length only while playing them.
namespace media {

// Milliseconds, or nothing when the bytes hold no run of MPEG audio frames.
std::optional<qint64> mpegAudioDurationMs(QByteArrayView bytes);
std::optional<qint64> mpegAudioFileDurationMs(const QString& path);

} // namespace media
