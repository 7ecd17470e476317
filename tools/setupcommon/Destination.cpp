/*
 * Checks and builds "/"-separated relative destination paths that must stay inside an installer
 * root.
 */
#include "Destination.h"

#include <QStringList>

namespace setup {

bool isContainedRelativePath(const QString& path)
{
    if (path.isEmpty() || path.startsWith('/') || path.contains(QChar(0)) || path.contains('\\'))
        return false;
#ifdef Q_OS_WIN
    // Rejecting ':' on Windows keeps a drive prefix such as "C:" out.
    if (path.contains(':'))
        return false;
#endif
    // split keeps empty parts, so "a//b" and "a/" both fail.
    const QStringList parts = path.split('/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == "." || part == "..")
            return false;
    }
    return true;
}

QString withForwardSlashes(QString path)
{
    return path.replace('\\', '/');
}

QString joinRelative(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + '/' + b;
}

} // namespace setup
