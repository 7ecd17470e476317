#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Media files made by the programs people's files come from (ffmpeg, heif-enc,
// cjpeg, GStreamer), written at test time into a scratch folder.
namespace toolmedia {

// Runs `program` and waits up to `timeoutMs`; false (with its output on stderr)
// when it cannot start, fails or takes longer.
bool run(const QString& program, const QStringList& arguments, int timeoutMs = 120000);

// Copies the video `from` to `to` with ffmpeg, recording that it shows turned `degrees`
// anticlockwise (90: the top at the left), as a phone records portrait video. The way the ffmpeg
// at hand does it: -display_rotation from ffmpeg 6 on (Debian 13), the "rotate" tag before
// (Debian 12), which later versions ignore.
bool rotatedVideoCopy(const QString& from, const QString& to, int degrees);

// `picture` written as `name` in `folder` by the program that makes that kind
// of file: heif-enc for .heic, .heif and .avif, ffmpeg for .webp, cjpeg -progressive
// for .jpg. `exifOrientation` (1 to 8) is recorded in a .heic or .avif made
// from a camera JPEG that carries it. Returns the path, or an empty text when
// the program failed.
QString pictureFile(const QString& folder, const QString& name, const QImage& picture, int exifOrientation = 0);

} // namespace toolmedia
