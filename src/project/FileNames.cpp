/*
 * Splits off the file name at whichever separator comes last; with neither, the whole path.
 */
#include "project/FileNames.h"

#include <algorithm>

QString fileNameOf(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}
