#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The shell part at the start of a self-installing file: it runs on any Linux with a POSIX shell,
// checks and (with consent) installs the Debian packages the saver needs, then unpacks the
// installer program of `stubSize` bytes that follows it and runs it on the whole file.
QByteArray setupHeader(const QString& title, const QString& fileName, const QStringList& packages, qint64 stubSize);
