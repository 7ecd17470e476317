/*
 * Builds the memo text of the Flash and video pages from a file's size and the facts a pluggable
 * probe reads, and cuts the stored path back out of such a memo. setProbes stores the two probes
 * in function-local statics that both memo builders read. Until it has run, or when a probe is
 * empty or cannot open the file, a memo ends after its size line.
 */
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

// The path, its size line, then the facts the probe reads; as far as they can be read.
template <typename Probe, typename Describe>
QString buildMemoText(const QString& path, const Probe& probe, Describe describe)
{
    const QFileInfo info(path);
    // A path that names no existing file gives a memo of the path alone, with no size line.
    if (!info.isFile())
        return path;
    QString text = path + QStringLiteral("\r\nFile size: ") + QString::number(kilobytes(info.size())) +
                   QStringLiteral(" Kb.");
    // An empty std::function tests false, so a probe never set is skipped rather than called.
    if (probe)
        if (const auto facts = probe(path))
            text += describe(*facts);
    return text;
}

} // namespace

qint64 kilobytes(qint64 bytes)
{
    const qint64 whole = bytes / 1024;
    const qint64 rest = bytes % 1024;
    // Rounds half to even: 1536 bytes is 1 whole plus 512 with an odd whole, giving 2; 2560 bytes
    // is 2 plus 512 with an even whole, staying 2.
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
    return buildMemoText(path, flashProbe(), [](const FlashFacts& facts) {
        return QStringLiteral("\r\nFrames number: ") + QString::number(facts.totalFrames) +
               QStringLiteral("\r\nFlash version: ") + QString::number(facts.flashVersion);
    });
}

QString videoMemoText(const QString& path)
{
    return buildMemoText(path, videoProbe(), [](const VideoFacts& facts) {
        // Integer division: a length of 255 gives 25 frames.
        return QStringLiteral("\r\nFrames number: ") + QString::number(facts.length / 10) +
               QStringLiteral("\r\nFile length: ") + QString::number(facts.length);
    });
}

QString firstLine(const QString& memoText)
{
    // Cuts at the first CR or LF; text without either is returned whole.
    const qsizetype end = memoText.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? memoText : memoText.left(end);
}

} // namespace mediafacts
