#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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

    bool operator==(const SaverDescriptor&) const = default;
};

QByteArray descriptorBytes(const SaverDescriptor& descriptor);
// Reads line by line from the top; a line missing at the end reads as empty.
SaverDescriptor descriptorFromBytes(const QByteArray& bytes);

// Written whole under a temporary name and renamed over `path`. Throws platform::Failure.
void writeDescriptor(const QString& path, const SaverDescriptor& descriptor);
// Throws platform::Failure when the file cannot be read.
SaverDescriptor readDescriptor(const QString& path);

// Text lines written CR LF, as every text file of the program.
QByteArray crlfLines(const QStringList& lines);
// Writes the lines whole under a temporary name and renames it over `path`. Throws platform::Failure.
void writeCrlfFile(const QString& path, const QStringList& lines);
