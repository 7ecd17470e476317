/*
 * Prepares an engine folder. fillEngineFolder first creates the three subfolders and returns at
 * once if any fails. Then copyMissing fills profiles and textures from the supplied folder,
 * gathering each failed path instead of stopping.
 */
#include "scene3d/EngineFiles.h"

#include <QDir>
#include <QFile>

#include "scene3d/TexturePreparation.h"

namespace enginefiles {

namespace {

void copyMissing(const QString& from, const QString& to, QStringList& failures)
{
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files)) {
        const QString target = to + u'/' + name;
        // An existing file, such as the user's own, is kept as it is.
        if (QFileInfo::exists(target))
            continue;
        if (!QFile::copy(source.filePath(name), target))
            failures << target;
    }
}

} // namespace

QStringList fillEngineFolder(const QString& folder, const QString& suppliedFolder)
{
    QStringList failures;
    for (const char* sub : {textures::kPreparedFolderName, kProfilesFolder, kTexturesFolder}) {
        const QString path = folder + u'/' + QLatin1String(sub);
        if (!QDir().mkpath(path))
            failures << path;
    }
    if (!failures.isEmpty())
        return failures;
    for (const char* sub : {kProfilesFolder, kTexturesFolder})
        copyMissing(suppliedFolder + u'/' + QLatin1String(sub), folder + u'/' + QLatin1String(sub), failures);
    return failures;
}

} // namespace enginefiles
