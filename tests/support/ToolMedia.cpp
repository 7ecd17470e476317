/*
 * Makes test media by running outside converters. pictureFile saves the picture in a format Qt
 * writes itself, hands that source file to the program chosen by the name's suffix through run,
 * and then deletes the source. writeJpeg and withExifSegment add an orientation to that source
 * when one is asked for. rotatedVideoCopy tries ffmpeg's -display_rotation and falls back to the
 * rotate tag.
 */
#include "support/ToolMedia.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

#include <cstdio>

namespace toolmedia {
namespace {

// A JPEG as a camera writes it: an APP1 "Exif" segment with the orientation.
QByteArray withExifSegment(const QByteArray& jpeg, int orientation)
{
    QByteArray tiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18);
    // After the fixed bytes comes the orientation as a single byte, then seven zero bytes.
    tiff.append(char(orientation)).append(QByteArray(3, '\0')).append(QByteArray(4, '\0'));
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1\0\0", 4);
    // A JPEG segment length counts its own two bytes but not the marker, hence the payload size
    // plus 2, written big-endian.
    qToBigEndian<quint16>(quint16(payload.size() + 2), segment.data() + 2);
    // The new segment goes right after the two-byte start-of-image marker, before everything Qt
    // wrote.
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

bool writeJpeg(const QImage& picture, const QString& path, int exifOrientation)
{
    QByteArray jpeg;
    {
        // The plain JPEG is saved to a side file, read back and deleted before the result is
        // written to path.
        const QString plain = path + QStringLiteral(".plain.jpg");
        if (!picture.save(plain, "JPEG", 95))
            return false;
        QFile file(plain);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        jpeg = file.readAll();
        QFile::remove(plain);
    }
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(withExifSegment(jpeg, exifOrientation)) > 0;
}

} // namespace

bool run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A program that does not start, such as one missing from PATH, counts as failure. So do one
    // that runs past timeoutMs, a crash and a nonzero exit code.
    const bool finished = process.waitForStarted() && process.waitForFinished(timeoutMs);
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    // A process still running after the timeout is killed and waited for before its output is
    // read.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    std::fprintf(stderr, "%s %s failed:\n%s\n", qPrintable(program), qPrintable(arguments.join(' ')),
                 process.readAll().constData());
    return false;
}

bool rotatedVideoCopy(const QString& from, const QString& to, int degrees)
{
    const QString turn = QString::number(degrees);
    QProcess current;
    // The first attempt's output is not shown. An ffmpeg that lacks -display_rotation fails here,
    // and the tag form is tried next; run reports any failure of that second form.
    current.start("ffmpeg", {"-loglevel", "error", "-y", "-display_rotation", turn, "-i", from, "-c", "copy", to});
    if (current.waitForFinished(120000) && current.exitStatus() == QProcess::NormalExit && current.exitCode() == 0)
        return true;
    return run("ffmpeg", {"-loglevel", "error", "-y", "-i", from, "-c", "copy", "-metadata:s:v:0", "rotate=" + turn, to});
}

QString pictureFile(const QString& folder, const QString& name, const QImage& picture, int exifOrientation)
{
    const QString path = QDir(folder).filePath(name);
    const QString suffix = QFileInfo(name).suffix().toLower();
    // cjpeg reads no PNG; heif-enc takes the camera's EXIF from a JPEG.
    const char* sourceFormat = suffix == QLatin1String("jpg") ? "PPM" : exifOrientation ? "JPEG" : "PNG";
    const QString source = path + QStringLiteral(".source.") + QString::fromLatin1(sourceFormat).toLower();
    const bool written = exifOrientation ? writeJpeg(picture, source, exifOrientation) : picture.save(source, sourceFormat);
    if (!written)
        return {};
    bool made = false;
    // Any other suffix runs nothing, leaves made false and so returns an empty text.
    if (suffix == QLatin1String("heic") || suffix == QLatin1String("heif") || suffix == QLatin1String("avif"))
        made = run(QStringLiteral("heif-enc"), {QStringLiteral("-q"), QStringLiteral("90"), source, QStringLiteral("-o"), path});
    else if (suffix == QLatin1String("webp"))
        made = run(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                                              QStringLiteral("-i"), source, QStringLiteral("-quality"), QStringLiteral("90"), path});
    else if (suffix == QLatin1String("jpg"))
        made = run(QStringLiteral("cjpeg"), {QStringLiteral("-progressive"), QStringLiteral("-quality"), QStringLiteral("90"),
                                             QStringLiteral("-outfile"), path, source});
    // The source is deleted whether or not the conversion worked.
    QFile::remove(source);
    return made ? path : QString();
}

} // namespace toolmedia
