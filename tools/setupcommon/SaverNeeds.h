#pragma once

#include <QString>
#include <QStringList>

// What a published saver needs of the computer it plays on, as Debian 12 package names: what
// every saver loads, what the installer itself loads, and what the saver's kind and media add.
// The installer's check before it writes anything and the Debian package's Depends both come
// from this one table.
namespace setup {

// What a saver package carries, as far as its needs go.
struct SaverContents {
    QString kindCode;       // info2.dat line 1: "1" slide show, "2" 3D, "3" Flash, "4" video
    QStringList mediaFiles; // file names in the saver folder
};

// The packages the installed saver needs, sorted, each once.
QStringList saverPackages(const SaverContents& saver);

// The packages the self-installing file needs to show its window and unpack itself, beyond
// what the saver needs.
QStringList installerPackages();

// The packages every saver needs, whatever its kind and media.
QStringList everySaverPackages();

} // namespace setup
