#pragma once

// The 3D saver that the end-to-end tests publish and install: the editor's publishing run for a
// 3D project of two pictures, magenta and cyan; and the engine processes a saver starts.

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "PublishRun.h"
#include "project/ProjectFile.h"
#include "publish/InstallerScript.h"
#include "publish/SaverPackage.h"
#include "publish/Scene3DPackage.h"
#include "scene3d/ProjectRunSettings.h"
#include "support/TempDir.h"

namespace {

const QString kTitle3D = QStringLiteral("Scene Show");
const SaverDescriptor kDescriptor3D{"2", "Test Works", "", "", kTitle3D};
inline QString programFolder() { return QFileInfo(QStringLiteral(LUMARQ_EXE)).absolutePath(); }

// The editor's publishing run for a 3D project of two pictures. The engine folder holds
// textures of an earlier project, which must not travel.
inline QString publish3DSaver(const TempDir& dir)
{
    for (const char* sub : {"photos", "engine/temp_photos"})
        QDir().mkpath(dir.file(sub));
    dir.write("engine/temp_photos/3.jpg", "another project's private picture");
    Project project;
    for (const auto& [name, colour] : {std::pair{"magenta.png", QColor(Qt::magenta)}, std::pair{"cyan.png", QColor(Qt::cyan)}}) {
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = dir.file(QStringLiteral("photos/") + name);
        if (!picture.save(path))
            return "cannot write " + path;
        project.Textures << path;
    }
    project.SceneIndex = 0;
    return publishProject(dir, project, kDescriptor3D, QStringLiteral("scene.lmq"),
                          [&](const StagedPackage& staged, InstallerScriptInput& script) {
                              Scene3DPackageInput scene;
                              scene.textures = project.Textures;
                              scene.settings = runSettingsOf(project, QSize(640, 480));
                              scene.engineFolder = dir.file("engine");
                              scene.programFolder = programFolder();
                              scene.engineFileName = QStringLiteral("3dcore");
                              const QString folder3D = scene3DStagingFolder(staged.stagingFolder, kTitle3D);
                              script.executableFolder = folder3D + '/';
                              script.engineFileName = scene.engineFileName;
                              return stageScene3D(scene, folder3D);
                          });
}

// The processes whose parent is `pid`.
inline QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 candidate = entry.toLongLong(&number);
        if (!number)
            continue;
        const QByteArray stat = TempDir::read("/proc/" + entry + "/stat");
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == pid)
            children << candidate;
    }
    return children;
}

} // namespace
