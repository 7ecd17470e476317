#include "SaverNeeds.h"

#include "DebianVersion.h"

#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

namespace setup {

namespace {

enum class When {
    EverySaver,
    Kind,          // a saver of the kind code in `keys`
    MediaExtension // a file in the saver folder whose extension is one of `keys`
};

struct Need {
    When when;
    const char* keys;     // kind code, or lower-case extensions separated by spaces (none for every saver)
    const char* packages; // Debian 12 names, separated by spaces
};

// What the built files load by name at run time, beyond the libraries they link. Checked against
// the Qt plugins and GStreamer elements they really load (tests/tools/SaverNeedsTest.cpp).
constexpr Need RuntimeNeeds[] = {
    // On a Wayland desktop the saver runs on Qt's own Wayland platform.
    {When::EverySaver, "", "qt6-wayland"},
    // 3D: Mesa renders in software where there is no GPU.
    {When::Kind, "2", "libgl1-mesa-dri libglx-mesa0 libegl-mesa0"},
    // Flash: Qt WebEngine runs its own helper process.
    {When::Kind, "3", "libqt6webenginecore6-bin"},
    // Music and video go through GStreamer: parsers, decoders and audio output.
    {When::MediaExtension, "mp3 wav", "gstreamer1.0-plugins-base gstreamer1.0-plugins-good"},
    {When::MediaExtension, "mid midi", "gstreamer1.0-plugins-base gstreamer1.0-plugins-bad timgm6mb-soundfont"},
    {When::MediaExtension, "avi mp4 mkv webm mov mpg mpeg wmv",
     "gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav"},
    // Pictures: TIFF and WebP are read by Qt plugins outside Qt Gui; the program decodes TGA, PCX,
    // DCX, WMF and EMF itself.
    {When::MediaExtension, "tif tiff webp", "qt6-image-formats-plugins"},
};

// The libraries a saver or its installer links, directly or through GStreamer, that Debian 13
// renamed with a "t64" ending (on amd64 the new package provides the old name at its own
// version). Of Qt's, only Qt Core was renamed.
const QStringList RenamedForTime64 = {"libqt6core6", "libglib2.0-0", "libssl3"};

const QLatin1String Time64Ending("t64");

QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

bool applies(const Need& need, const SaverContents& saver)
{
    switch (need.when) {
    case When::EverySaver:
        return true;
    case When::Kind:
        return saver.kindCode.trimmed() == QLatin1String(need.keys);
    case When::MediaExtension:
        for (const QString& file : saver.mediaFiles) {
            if (words(need.keys).contains(QFileInfo(file).suffix().toLower()))
                return true;
        }
        return false;
    }
    return false;
}

// The name a library has on Debian 12, whichever release named it.
QString olderName(const QString& package)
{
    return package.endsWith(Time64Ending) ? package.chopped(Time64Ending.size()) : package;
}

QStringList withRenamedAlternative(QStringList names)
{
    const QString first = names.first();
    QString other;
    if (first.endsWith(Time64Ending))
        other = olderName(first);
    else if (RenamedForTime64.contains(first))
        other = first + Time64Ending;
    if (!other.isEmpty() && !names.contains(other))
        names.insert(1, other);
    return names;
}

QString higherVersion(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return compareDebianVersions(a, b) >= 0 ? a : b;
}

} // namespace

QList<PackageNeed> parseDepends(const QString& line)
{
    static const QRegularExpression alternative(R"(^\s*([a-z0-9][a-z0-9+.\-]*)(?::\w+)?\s*(?:\(\s*([<>=]+)\s*([^)\s]+)\s*\))?\s*$)");
    QList<PackageNeed> needs;
    for (const QString& entry : line.split(u',', Qt::SkipEmptyParts)) {
        PackageNeed need;
        for (const QString& choice : entry.split(u'|')) {
            const QRegularExpressionMatch match = alternative.match(choice);
            if (!match.hasMatch())
                continue;
            need.names << match.captured(1);
            if (match.captured(2) == QLatin1String(">="))
                need.minimumVersion = higherVersion(need.minimumVersion, match.captured(3));
        }
        if (!need.names.isEmpty())
            needs << need;
    }
    return needs;
}

QString dependsLine(const QList<PackageNeed>& needs)
{
    QStringList entries;
    for (const PackageNeed& need : needs) {
        QStringList choices;
        for (const QString& name : need.names)
            choices << (need.minimumVersion.isEmpty() ? name : name + " (>= " + need.minimumVersion + ')');
        entries << choices.join(QStringLiteral(" | "));
    }
    return entries.join(QStringLiteral(", "));
}

QList<PackageNeed> mergedNeeds(const QList<PackageNeed>& needs)
{
    QMap<QString, PackageNeed> byName; // keyed by the Debian 12 name, so both names meet
    for (const PackageNeed& need : needs) {
        if (need.names.isEmpty())
            continue;
        PackageNeed& merged = byName[olderName(need.names.first())];
        if (merged.names.isEmpty())
            merged.names = need.names;
        merged.minimumVersion = higherVersion(merged.minimumVersion, need.minimumVersion);
    }
    QList<PackageNeed> merged;
    for (PackageNeed need : byName) {
        need.names = withRenamedAlternative(need.names);
        merged << need;
    }
    return merged;
}

QStringList runtimePackages(const SaverContents& saver)
{
    QStringList packages;
    for (const Need& need : RuntimeNeeds) {
        if (applies(need, saver))
            packages += words(need.packages);
    }
    packages.sort();
    packages.removeDuplicates();
    return packages;
}

QList<PackageNeed> saverNeeds(const SaverContents& saver, const LinkedNeeds& linked)
{
    QList<PackageNeed> needs = parseDepends(linked.everySaver);
    const QString kind = saver.kindCode.trimmed();
    if (kind == QLatin1String("2"))
        needs += parseDepends(linked.scene3D);
    if (kind == QLatin1String("3"))
        needs += parseDepends(linked.flash);
    for (const QString& package : runtimePackages(saver))
        needs << PackageNeed{{package}, {}};
    return mergedNeeds(needs);
}

QList<PackageNeed> installerNeeds(const LinkedNeeds& linked)
{
    return mergedNeeds(parseDepends(linked.installer));
}

} // namespace setup
