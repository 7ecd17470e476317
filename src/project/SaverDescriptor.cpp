/*
 * Converts a saver descriptor to and from its eight-line text and reads or writes it as a file.
 * descriptorLines fixes the line order that writing uses, and descriptorFromBytes reads that order
 * back by position.
 */
#include "project/SaverDescriptor.h"

#include <QFile>

#include "platform/HandlerGuard.h"
#include "project/TextFiles.h"

namespace {

// This order is the line order on disk; descriptorFromBytes reads the same positions.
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
    // A short file, say three lines, is padded with empty lines so that lines[7] exists.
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
