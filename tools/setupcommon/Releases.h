#pragma once

#include "SaverNeeds.h"

#include <QList>
#include <QString>
#include <QStringList>

// The Debian releases a saver is published for, and how a person names the libraries whose
// versions decide whether a saver runs on one: Qt, the C++ library and the C library.
namespace setup {

// How a package's version is shown to a person: "Qt 6.8", "GNU C library 2.41".
struct VersionName {
    QString label;  // "Qt", or the package name where there is no better one
    int shownParts; // how many dotted parts of the upstream version to show; 0: all
    int rank;       // which one a message names when several are too old: lowest first
};

VersionName versionNameOf(const QString& package);

// "Qt 6.8" for libqt6core6 at 6.8.2+dfsg-9.
QString shownVersion(const QString& package, const QString& version);

// The releases, oldest first, whose libraries meet every need.
QStringList releasesThatRun(const QList<PackageNeed>& needs);

// The oldest release that runs the saver; empty when none of the known ones does.
QString oldestReleaseThatRuns(const QList<PackageNeed>& needs);

// For the author: "Runs on Debian 12 and 13", "Runs on Debian 13 (not Debian 12)".
QString runsOnSentence(const QList<PackageNeed>& needs);

} // namespace setup
