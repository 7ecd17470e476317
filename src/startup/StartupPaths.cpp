/*
 * Splits the executable's path into the folders that start-up needs, lowering it first on Windows.
 * For example, "C:\Savers\Show.scr" gives the program folder "c:\savers" and the saver folder
 * "c:\savers\show".
 */
#include "startup/AsciiCase.h"
#include "startup/StartupPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// The characters before the last `mark`; empty when it is missing or first.
QString before(const QString& text, QChar mark)
{
    const qsizetype at = text.lastIndexOf(mark);
    return at > 0 ? text.left(at) : QString();
}

} // namespace

StartupPaths deriveStartupPaths(const QString& exePath, QChar separator, bool lowerCase)
{
    StartupPaths paths;
    paths.exePath = lowerCase ? asciiLower(exePath) : exePath;
    paths.programFolder = before(paths.exePath, separator);
    paths.saverFolder = before(paths.exePath, u'.');
    return paths;
}

StartupPaths currentStartupPaths()
{
#ifdef Q_OS_WIN
    constexpr bool caseInsensitiveFileNames = true;
#else
    constexpr bool caseInsensitiveFileNames = false;
#endif
    // Native separators turn Qt's '/' into '\' on Windows, so the split on QDir::separator() finds
    // them.
    return deriveStartupPaths(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()),
                              QDir::separator(), caseInsensitiveFileNames);
}
