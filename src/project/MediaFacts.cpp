#include "project/MediaFacts.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace mediafacts {

namespace {

FlashProbe& flashProbe()
{
    static FlashProbe probe;
    return probe;
}

VideoProbe& videoProbe()
{
    static VideoProbe probe;
    return probe;
}

// The path and its size line; stops after the path when the size cannot be read.
QString pathAndSize(const QString& path, bool* sizeRead)
{
    const QFileInfo info(path);
    *sizeRead = info.isFile();
    if (!*sizeRead)
        return path;
    return path + QStringLiteral("\r\nFile size: ") + QString::number(kilobytes(info.size())) + QStringLiteral(" Kb.");
}

} // namespace

qint64 kilobytes(qint64 bytes)
{
    const qint64 whole = bytes / 1024;
    const qint64 rest = bytes % 1024;
    if (rest > 512 || (rest == 512 && whole % 2 == 1))
        return whole + 1;
    return whole;
}

void setProbes(FlashProbe flash, VideoProbe video)
{
    flashProbe() = std::move(flash);
    videoProbe() = std::move(video);
}

QString flashMemoText(const QString& path)
{
    bool sizeRead = false;
    QString text = pathAndSize(path, &sizeRead);
    if (!sizeRead || !flashProbe())
        return text;
    if (const std::optional<FlashFacts> facts = flashProbe()(path))
        text += QStringLiteral("\r\nFrames number: ") + QString::number(facts->totalFrames) +
                QStringLiteral("\r\nFlash version: ") + QString::number(facts->flashVersion);
    return text;
}

QString videoMemoText(const QString& path)
{
    bool sizeRead = false;
    QString text = pathAndSize(path, &sizeRead);
    if (!sizeRead || !videoProbe())
        return text;
    if (const std::optional<VideoFacts> facts = videoProbe()(path))
        text += QStringLiteral("\r\nFrames number: ") + QString::number(facts->length / 10) +
                QStringLiteral("\r\nFile length: ") + QString::number(facts->length);
    return text;
}

QString firstLine(const QString& memoText)
{
    const qsizetype end = memoText.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? memoText : memoText.left(end);
}

} // namespace mediafacts
