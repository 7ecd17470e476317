#pragma once

#include <QColor>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// Short videos that the tests make with GStreamer's own tools: solid colours
// one after the other, each for a known time, in the container the file
// name's extension asks for.
namespace testvideos {

inline constexpr int kFramesPerSecond = 25;

// The encoder and muxer behind each extension, as gst-launch-1.0 takes them.
inline QStringList encoderFor(const QString& extension)
{
    if (extension == "avi")
        return {"jpegenc", "!", "avimux"};
    if (extension == "mp4")
        return {"x264enc", "speed-preset=ultrafast", "!", "mp4mux"};
    if (extension == "mov")
        return {"x264enc", "speed-preset=ultrafast", "!", "qtmux"};
    if (extension == "mkv")
        return {"vp8enc", "deadline=1", "!", "matroskamux"};
    if (extension == "webm")
        return {"vp8enc", "deadline=1", "!", "webmmux"};
    if (extension == "mpg" || extension == "mpeg")
        return {"mpeg2enc", "format=3", "!", "avmux_mpeg"};
    if (extension == "wmv")
        return {"avenc_wmv2", "!", "asfmux"};
    return {};
}

// Writes `path`: each colour for `msEach` milliseconds, `size` pixels,
// through `encoder` (by default the one for the file's extension). Returns
// the tool's complaint, or an empty text once the file is there.
inline QString makeVideo(const QString& path, const QList<QColor>& colours, int msEach, QSize size = {160, 120},
                         QStringList encoder = {})
{
    if (encoder.isEmpty())
        encoder = encoderFor(path.section('.', -1).toLower());
    const QString caps = QStringLiteral("video/x-raw,width=%1,height=%2,framerate=%3/1")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(kFramesPerSecond);
    // One segment with running timestamps: not every muxer follows the
    // segments that concat makes.
    QStringList arguments{"-q", "concat", "name=joined", "!", "identity", "single-segment=true", "!",
                          "videoconvert", "!", "video/x-raw,format=I420", "!"};
    arguments << encoder << "!" << "filesink" << "location=" + path;
    const int frames = msEach * kFramesPerSecond / 1000;
    for (const QColor& colour : colours)
        arguments << "videotestsrc" << "pattern=solid-color"
                  << QStringLiteral("foreground-color=0x%1").arg(colour.rgba(), 8, 16, QChar('0'))
                  << QStringLiteral("num-buffers=%1").arg(frames) << "!" << caps << "!" << "joined.";
    QProcess tool;
    tool.start("gst-launch-1.0", arguments);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QString::fromLocal8Bit(tool.readAllStandardError() + tool.readAllStandardOutput());
    return {};
}

} // namespace testvideos
