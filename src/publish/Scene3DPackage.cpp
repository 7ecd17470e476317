/*
 * Builds the 3D folder that a 3D saver's installer carries. It copies the profile and texture
 * folders from the engine folder, prepares this project's textures, writes the run settings and
 * copies the engine program. Each step returns a reason on failure, and the first failure stops
 * the rest; an empty string means success.
 */
#include "publish/Scene3DPackage.h"

#include <QDir>
#include <QFile>

#include "scene3d/EngineFiles.h"
#include "scene3d/TexturePreparation.h"

namespace {

QString copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return QStringLiteral("The folder %1 could not be made.").arg(to);
    const QDir source(from);
    // Only plain files at the top level are copied; subfolders are not followed. QFile::copy
    // refuses an existing target, so a name already in `to` stops the copy with an error.
    for (const QString& name : source.entryList(QDir::Files))
        if (!QFile::copy(source.filePath(name), to + u'/' + name))
            return QStringLiteral("%1 could not be copied.").arg(source.filePath(name));
    return {};
}

} // namespace

QString scene3DStagingFolder(const QString& stagingFolder, const QString& title)
{
    return stagingFolder + u'/' + title + QStringLiteral(".3d");
}

QString stageScene3D(const Scene3DPackageInput& in, const QString& folder)
{
    // Clearing first lets the copies below succeed, since none of them replaces an existing file.
    QDir(folder).removeRecursively();
    const QString prepared = folder + u'/' + QLatin1String(textures::kPreparedFolderName);
    if (!QDir().mkpath(prepared))
        return QStringLiteral("The folder %1 could not be made.").arg(prepared);

    // The engine folder first gets whatever supplied file it lacks, so the package is whole.
    enginefiles::fillEngineFolder(in.engineFolder, in.programFolder);
    for (const char* sub : {enginefiles::kProfilesFolder, enginefiles::kTexturesFolder})
        if (QString error = copyFolder(in.engineFolder + u'/' + QLatin1String(sub), folder + u'/' + QLatin1String(sub));
            !error.isEmpty())
            return error;

    QImage canvas = textures::freshCanvas();
    if (QString error = textures::prepareAll(canvas, in.textures, in.settings.sceneIndex, prepared); !error.isEmpty())
        return error;

    RunSettings settings = in.settings;
    // The count written is the size of the list actually prepared, whatever count the settings
    // carried.
    settings.textureCount = int(in.textures.size());
    if (!writeRunSettings(folder + u'/' + QLatin1String(kRunSettingsFileName), settings))
        return QStringLiteral("The 3D run settings could not be written.");

    const QString engine = in.programFolder + u'/' + QLatin1String(enginefiles::kEngineProgram);
    if (!QFile::copy(engine, folder + u'/' + in.engineFileName))
        return QStringLiteral("The 3D engine %1 could not be copied.").arg(engine);
    return {};
}
