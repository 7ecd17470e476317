/*
 * Builds the closing message of a publishing run with CR LF breaks; the Debian line and the
 * runs-on line appear only when they are given, and runsOnLine takes the runs-on line from the
 * compiler's output.
 */
#include "publish/DistributedMessage.h"

#include <QDir>
#include <QStringList>

QString distributedMessage(const DistributedFiles& files)
{
    QString text = QStringLiteral("Screensaver successfully distributed.\r\nDo you want install to your computer?\r\n\r\nIn ") +
                   QDir::toNativeSeparators(files.outputFolder) + QStringLiteral(":\r\n") + files.installerName +
                   QStringLiteral(" (installs for one user)");
    if (!files.debianPackageName.isEmpty())
        text += QStringLiteral("\r\n") + files.debianPackageName + QStringLiteral(" (Debian package, for all users)");
    if (!files.runsOn.isEmpty())
        text += QStringLiteral("\r\n\r\n") + files.runsOn + u'.';
    return text;
}

QString runsOnLine(const QString& compilerOutput)
{
    for (const QString& line : compilerOutput.split(u'\n')) {
        // The first line beginning with "Runs " is taken, trimmed so that a CR left over from CR
        // LF output is dropped.
        if (line.startsWith(QLatin1String("Runs ")))
            return line.trimmed();
    }
    return {};
}
