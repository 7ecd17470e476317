/*
 * Builds the shell text the needs check runs on: one line per need, ordered by the rank that
 * versionNameOf gives its first name, plus the check functions read from a Qt resource, and
 * single-quote escaping for texts placed inside the shell script.
 */
#include "NeedsCheck.h"

#include "setupcommon/Releases.h"

#include <QFile>

#include <algorithm>

using namespace setup;

QByteArray needsShellValue(const QList<PackageNeed>& needs)
{
    // The sort is stable, so needs of equal rank keep their given order; every need must have at
    // least one name, as first() is taken.
    QList<PackageNeed> ordered = needs;
    std::stable_sort(ordered.begin(), ordered.end(), [](const PackageNeed& a, const PackageNeed& b) {
        return versionNameOf(a.names.first()).rank < versionNameOf(b.names.first()).rank;
    });
    QByteArrayList lines;
    for (const PackageNeed& need : ordered) {
        const VersionName name = versionNameOf(need.names.first());
        // Each line is "names min shownParts label", with names joined by commas and "-" standing
        // for no least version; the lines are joined without a final newline.
        lines << need.names.join(u',').toLatin1() + ' ' +
                     (need.minimumVersion.isEmpty() ? QByteArray("-") : need.minimumVersion.toLatin1()) + ' ' +
                     QByteArray::number(name.shownParts) + ' ' + name.label.toLatin1();
    }
    return lines.join('\n');
}

QByteArray needsCheckFunctions()
{
    QFile file(QStringLiteral(":/needs-check.sh"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the needs check is missing from the compiler");
    // A missing resource ends the program through qFatal.
    return file.readAll().trimmed();
}

QByteArray shellSingleQuoted(const QString& text)
{
    // Adds no outer quotes itself; for example, it's becomes it'\''s.
    return text.toUtf8().replace('\'', "'\\''");
}
