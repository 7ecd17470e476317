/*
 * Holds a table of Debian releases with the versions of Qt, libstdc++6 and libc6 that each ships,
 * and checks a saver's package needs against it. Each need's first package name is looked up in a
 * release; a need whose package the table does not cover, or that has no minimum version, never
 * rules a release out. releasesThatRun keeps the table's order, so the table must list releases
 * oldest first for the "oldest" and "newer than" wording to hold.
 */
#include "Releases.h"

#include "DebianVersion.h"

#include <iterator>

namespace setup {

namespace {

// What each release ships of the libraries that decide. Every Qt module of a release has the
// version of its Qt.
struct Release {
    const char* name;
    const char* qt;
    const char* cxxLibrary; // libstdc++6
    const char* cLibrary;   // libc6
};

constexpr Release Releases[] = {
    {"Debian 12", "6.4.2+dfsg-10", "12.2.0-14", "2.36-9"},
    {"Debian 13", "6.8.2+dfsg-9", "14.2.0-19", "2.41-12"},
};

// Matched by prefix, so a renamed package such as libqt6core6t64 also gets the release's Qt
// version.
bool isQt(const QString& package) { return package.startsWith(QLatin1String("libqt6")); }

// The release's version of the package, or empty when the release does not decide it here.
QString versionIn(const Release& release, const QString& package)
{
    if (isQt(package))
        return QString::fromLatin1(release.qt);
    if (package == QLatin1String("libstdc++6"))
        return QString::fromLatin1(release.cxxLibrary);
    if (package == QLatin1String("libc6"))
        return QString::fromLatin1(release.cLibrary);
    return {};
}

// Only names.first() is checked. A release fails as soon as one need's minimum is above the
// version the release ships.
bool runsOn(const Release& release, const QList<PackageNeed>& needs)
{
    for (const PackageNeed& need : needs) {
        const QString has = versionIn(release, need.names.first());
        if (!has.isEmpty() && !need.minimumVersion.isEmpty() && compareDebianVersions(has, need.minimumVersion) < 0)
            return false;
    }
    return true;
}

// "Debian 12", "Debian 13" -> "Debian 12 and 13".
QString joined(const QStringList& releases)
{
    // Precondition: releases is not empty, because takeLast on an empty list is not allowed;
    // runsOnSentence checks this before each call. Three entries "Debian 12", "Debian 13" and
    // "Debian 14" would give "Debian 12, 13 and 14".
    const QString family = QStringLiteral("Debian ");
    QStringList numbers;
    for (const QString& release : releases)
        numbers << (release.startsWith(family) ? release.mid(family.size()) : release);
    const QString last = numbers.takeLast();
    if (numbers.isEmpty())
        return family + last;
    return family + numbers.join(QStringLiteral(", ")) + " and " + last;
}

} // namespace

// Qt shows two version parts and ranks 0, the C++ library shows one and ranks 1, the C library
// shows two and ranks 2. Any other package is shown under its own name with all parts and ranks
// last (3).
VersionName versionNameOf(const QString& package)
{
    if (isQt(package))
        return {QStringLiteral("Qt"), 2, 0};
    if (package == QLatin1String("libstdc++6"))
        return {QStringLiteral("GNU C++ library"), 1, 1};
    if (package == QLatin1String("libc6"))
        return {QStringLiteral("GNU C library"), 2, 2};
    return {package, 0, 3};
}

QString shownVersion(const QString& package, const QString& version)
{
    const VersionName name = versionNameOf(package);
    // If the upstream part is 6.8.2, the split gives three parts; Qt keeps two, which gives "Qt
    // 6.8".
    QStringList parts = upstreamVersion(version).split(u'.');
    if (name.shownParts > 0 && parts.size() > name.shownParts)
        parts = parts.mid(0, name.shownParts);
    return name.label + u' ' + parts.join(u'.');
}

QStringList releasesThatRun(const QList<PackageNeed>& needs)
{
    QStringList names;
    for (const Release& release : Releases) {
        if (runsOn(release, needs))
            names << QString::fromLatin1(release.name);
    }
    return names;
}

QString oldestReleaseThatRuns(const QList<PackageNeed>& needs)
{
    // value(0) gives an empty string when no release runs the saver.
    return releasesThatRun(needs).value(0);
}

QString runsOnSentence(const QList<PackageNeed>& needs)
{
    const QStringList running = releasesThatRun(needs);
    QStringList notRunning;
    for (const Release& release : Releases) {
        if (!running.contains(QLatin1String(release.name)))
            notRunning << QString::fromLatin1(release.name);
    }
    // When no release qualifies, the message names the last table entry, which must be the newest.
    if (running.isEmpty())
        return "Runs only on systems newer than " + QString::fromLatin1(Releases[std::size(Releases) - 1].name);
    if (notRunning.isEmpty())
        return "Runs on " + joined(running);
    return "Runs on " + joined(running) + " (not " + joined(notRunning) + ')';
}

} // namespace setup
