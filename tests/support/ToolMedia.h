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

// `picture` written as `name` in `folder` by the program that makes that kind
// of file: heif-enc for .heic, .heif and .avif, ffmpeg for .webp, cjpeg -progressive
// for .jpg. `exifOrientation` (1 to 8) is recorded in a .heic or .avif made
// from a camera JPEG that carries it. Returns the path, or an empty text when
// the program failed.
QString pictureFile(const QString& folder, const QString& name, const QImage& picture, int exifOrientation = 0);

} // namespace toolmedia
