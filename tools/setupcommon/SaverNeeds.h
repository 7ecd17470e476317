#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a published saver needs of the computer it plays on, as Debian packages with the least
// version each must have. The libraries its files link come from the build itself (Debian's
// dpkg-shlibdeps read them from the built files); what loads only at run time (plugins,
// GStreamer elements, drivers, sound fonts) comes from a hand-kept table of Debian 12 names.
// The installer's check before it writes anything and the Debian package's Depends both come
// from here.
namespace setup {

// What a saver package carries, as far as its needs go.
struct SaverContents {
    QString kindCode;       // info2.dat line 1: "1" slide show, "2" 3D, "3" Flash, "4" video
    QStringList mediaFiles; // file names in the saver folder
};

// One entry of a Depends line: a package, or any one of its alternatives, at least at a version.
struct PackageNeed {
    QStringList names;      // the alternatives; apt installs the first
    QString minimumVersion; // empty: any version
    bool operator==(const PackageNeed&) const = default;
};

// The library packages the built files link, each group as a Depends line.
struct LinkedNeeds {
    QString everySaver; // the program and the modules any saver may load
    QString scene3D;    // the 3D engine
    QString flash;      // the Flash engine module
    QString installer;  // the installer program
};

// Reads a Depends line: "a (>= 1.0), b | c (>= 2)". Relations other than ">=" count as no version.
QList<PackageNeed> parseDepends(const QString& line);

// Writes a Depends line, entries separated by ", ".
QString dependsLine(const QList<PackageNeed>& needs);

// Each package once, at the highest least version asked of it, sorted by name; a library that
// Debian 13 renamed for its 64-bit time change gets its other name as an alternative.
QList<PackageNeed> mergedNeeds(const QList<PackageNeed>& needs);

// What the installed saver needs: what its files link and what its kind and media load.
QList<PackageNeed> saverNeeds(const SaverContents& saver, const LinkedNeeds& linked);

// What the self-installing file needs to show its window and unpack itself.
QList<PackageNeed> installerNeeds(const LinkedNeeds& linked);

// The packages of the hand-kept table that a saver of these contents loads at run time, sorted.
QStringList runtimePackages(const SaverContents& saver);

} // namespace setup
