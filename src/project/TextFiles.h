#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/HandlerGuard.h"

// Every text file the program writes: one value a line, CR LF after each.

// Raised when a text file cannot be written; the file on disk is then as it was.
class TextFileError : public platform::Failure {
public:
    using platform::Failure::Failure;
};

QByteArray crlfLines(const QStringList& lines);

// Writes `bytes` whole under a temporary name beside `path` and renames it over `path`,
// so a failed write leaves the old file whole. Throws TextFileError.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// The lines written CR LF, atomically. Throws TextFileError.
void writeCrlfFile(const QString& path, const QStringList& lines);
