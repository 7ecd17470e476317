#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "project/SaverKind.h"

// The saver descriptor `info2.dat` beside an installed saver's media: eight
// lines, CR LF after each.
struct SaverDescriptor {
    QString kindCode;          // "1" slide show, "2" 3D, "3" Flash, "4" video
    QString publisher;
    QString webSite;
    QString email;
    QString title;
    QString exitOnMouse = QStringLiteral("1");  // "Exit on mouse move and click"
    QString exitOnKey = QStringLiteral("1");    // "Exit on keypress"
    QString enableMusic = QStringLiteral("1");  // "Enable music"

    SaverKind kind() const { return kindFromCode(kindCode); }
    bool operator==(const SaverDescriptor&) const = default;
};

QByteArray descriptorBytes(const SaverDescriptor& descriptor);
// Reads line by line from the top; a line missing at the end reads as empty.
SaverDescriptor descriptorFromBytes(const QByteArray& bytes);

// Written whole under a temporary name and renamed over `path`. Throws TextFileError.
void writeDescriptor(const QString& path, const SaverDescriptor& descriptor);
// Throws platform::Failure when the file cannot be read.
SaverDescriptor readDescriptor(const QString& path);
