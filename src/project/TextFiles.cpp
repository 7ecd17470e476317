/*
 * Turns lines into local 8-bit bytes with CR LF after each and writes them through QSaveFile,
 * which puts them at the target path only on commit.
 */
#include "project/TextFiles.h"

#include <QSaveFile>

QByteArray crlfLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLocal8Bit() + "\r\n";
    return bytes;
}

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw TextFileError(QStringLiteral("cannot create %1: %2").arg(path, file.errorString()));
    // A short write counts as failure too; the uncommitted QSaveFile is then discarded without
    // touching path.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw TextFileError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

void writeCrlfFile(const QString& path, const QStringList& lines) { writeFileAtomically(path, crlfLines(lines)); }
