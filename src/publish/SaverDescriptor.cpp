/*
 * Turns the eight-field saver descriptor into CR LF text and back, and writes or reads it as a
 * file. descriptorLines fixes the field order. descriptorBytes and writeDescriptor write in that
 * order, and descriptorFromBytes reads the fields back by position, so the two sides must change
 * together.
 */
#include "publish/SaverDescriptor.h"

#include <QFile>
#include <QSaveFile>

#include "platform/HandlerGuard.h"

// Every line gets CR LF, the last included. Three lines give three terminators, and an empty list
// gives an empty array.
QByteArray crlfLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLocal8Bit() + "\r\n";
    return bytes;
}

namespace {

QStringList descriptorLines(const SaverDescriptor& d)
{
    return {d.kindCode, d.publisher, d.webSite, d.email, d.title, d.exitOnMouse, d.exitOnKey, d.enableMusic};
}

} // namespace

QByteArray descriptorBytes(const SaverDescriptor& d) { return crlfLines(descriptorLines(d)); }

SaverDescriptor descriptorFromBytes(const QByteArray& bytes)
{
    // Lines end at CR LF, CR or LF alike; anything past line 8 is not used.
    QStringList lines = QString::fromLocal8Bit(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                            .replace(u'\r', u'\n').split(u'\n');
    // Pads short input so that lines[0] to lines[7] always exist. Empty bytes split into one empty
    // line, seven more are added, and every field reads empty.
    while (lines.size() < 8)
        lines << QString();
    SaverDescriptor d;
    d.kindCode = lines[0];
    d.publisher = lines[1];
    d.webSite = lines[2];
    d.email = lines[3];
    d.title = lines[4];
    d.exitOnMouse = lines[5];
    d.exitOnKey = lines[6];
    d.enableMusic = lines[7];
    return d;
}

void writeCrlfFile(const QString& path, const QStringList& lines)
{
    QSaveFile file(path);
    const QByteArray bytes = crlfLines(lines);
    // QSaveFile renames only on commit, so a failed open, a short write or a failed commit leaves
    // any earlier file at path as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        platform::fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

void writeDescriptor(const QString& path, const SaverDescriptor& d)
{
    writeCrlfFile(path, descriptorLines(d));
}

SaverDescriptor readDescriptor(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        platform::fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return descriptorFromBytes(file.readAll());
}
