#pragma once

#include "PackagePlan.h"
#include "setupcommon/SaverNeeds.h"
#include "setupcommon/SetupScript.h"

#include <QString>
#include <QStringList>

// The saver as a Debian package beside its self-installing file, for all users of a computer:
// the saver and its folder under /usr/lib/lumarq-savers, the saver's command where screen-saver
// managers look for programs (/usr/libexec/xscreensaver), and a screen-saver desktop entry.
// Made with dpkg-deb; `depends` become its Depends, with their least versions, so that apt brings
// what the saver needs and refuses a saver made on a newer system; its preinst refuses the same
// when dpkg is given the file directly.
struct DebianPackage {
    QString packageName; // lumarq-saver-‹plain name›
    QString version;     // increases with every publication, so that a new one upgrades
    QString architecture;
    QString commandName;      // /usr/libexec/xscreensaver/‹command name›
    QString desktopEntryName; // /usr/share/applications/screensavers/‹desktop entry name›
    QString fileName;         // ‹title›_‹version›_‹architecture›.deb
};

DebianPackage debianPackageFor(const QString& title, const QString& version);

// The package's version for a publication now.
QString publicationVersion();

// The desktop entry managers read to offer the saver.
QByteArray screensaverDesktopEntry(const QString& title, const QString& command);

// Writes the package into `outputFolder`; returns its path, or an empty string with error set.
// The package's preinst: stops dpkg before it unpacks anything on a system whose libraries are
// older than `depends` ask, with the same sentence the self-installing file says.
QByteArray preinstScript(const QList<setup::PackageNeed>& depends);

QString writeDebianPackage(const setup::SetupScript& script, const PackagePlan& plan, const QList<setup::PackageNeed>& depends,
                           const QString& outputFolder, QString& error);
