/*
 * Builds the captions; the file name is everything after the last separator, or the whole path
 * when there is none.
 */
#include "project/WindowTitle.h"

QString untitledCaption() { return QStringLiteral(" Untitled - Lumarq"); }

QString SetTitleFromPath(const QString& projectPath, QChar separator)
{
    const QString fileName = projectPath.mid(projectPath.lastIndexOf(separator) + 1);
    return fileName + QStringLiteral("- Lumarq");
}
