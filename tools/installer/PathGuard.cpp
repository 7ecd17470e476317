/*
 * Checks that a relative path stays inside a root on disk by walking it one component at a time.
 * Each existing component is resolved through canonicalFilePath, and the result must lie under the
 * canonical root. The walk succeeds at the first missing component. It refuses a path that escapes
 * through a link, that passes through a non-folder, or whose final name is an existing folder.
 */
#include "PathGuard.h"

#include "setupcommon/Destination.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

bool landsInside(const QString& root, const QString& relative, QString& error)
{
    const QString target = root + '/' + relative;
    if (!setup::isContainedRelativePath(relative)) {
        error = QString("refusing \"%1\": it would land outside %2").arg(relative, root);
        return false;
    }
    const QFileInfo rootInfo(root);
    // The root may not exist yet; its cleaned path then stands in for comparison.
    const QString canonicalRoot = rootInfo.exists() ? rootInfo.canonicalFilePath() : QDir::cleanPath(root);
    const QStringList parts = relative.split('/');
    QString current = QDir::cleanPath(root);
    for (int i = 0; i < parts.size(); ++i) {
        current += '/' + parts[i];
        const QFileInfo info(current);
        // A dangling link fails exists() but passes isSymLink(), so it is still checked; its empty
        // canonical path is then refused.
        if (!info.exists() && !info.isSymLink())
            return true; // nothing below a missing folder can exist
        const QString canonical = info.canonicalFilePath();
        // The appended '/' stops a sibling such as "/a/rootx" from matching "/a/root".
        if (canonical.isEmpty() || !canonical.startsWith(canonicalRoot + '/')) {
            error = QString("refusing \"%1\": %2 leads outside %3").arg(target, current, root);
            return false;
        }
        const bool last = i == parts.size() - 1;
        if (!last && !info.isDir()) {
            error = QString("refusing \"%1\": %2 is not a folder").arg(target, current);
            return false;
        }
        if (last && info.isDir()) {
            error = QString("refusing \"%1\": a folder of that name is in the way").arg(target);
            return false;
        }
    }
    return true;
}
