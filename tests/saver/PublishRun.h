#pragma once

// The editor's publishing run as the end-to-end tests of the installed saver perform it.

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <functional>

#include "project/ProjectFile.h"
#include "project/TextFiles.h"
#include "publish/InstallerScript.h"
#include "publish/SaverPackage.h"
#include "support/TempDir.h"
#include "tools/SetupFixture.h"

// Publishes `project` under `descriptor` into dir/output, step by step as the editor's publishing
// run does: the project file dir/‹projectName›, the package staged with the running program copied
// as the saver (its program folder dir/program), the installer script and the compiler run.
// `beforeScript` may stage more and change the script input (the 3D kind). Returns why it failed,
// or nothing.
inline QString publishProject(const TempDir& dir, const Project& project, const SaverDescriptor& descriptor,
                              const QString& projectName,
                              const std::function<QString(const StagedPackage&, InstallerScriptInput&)>& beforeScript = {})
{
    for (const char* folder : {"program", "output"})
        QDir().mkpath(dir.file(folder));
    try {
        const QString projectPath = dir.file(projectName);
        WriteProjectFile(projectPath, project);
        PackageInput in;
        in.descriptor = descriptor;
        in.programFolder = dir.file("program");
        in.executable = QStringLiteral(LUMARQ_EXE);
        in.projectFile = projectPath;
        in.slides = project.Slides;
        in.music = project.Music;
        in.swfPath = project.SwfPath;
        in.videoPath = project.VideoPath;
        const StagedPackage staged = stagePackage(in);

        InstallerScriptInput script = scriptInputFor(descriptor, in.programFolder, dir.file("output"));
        if (beforeScript)
            if (const QString problem = beforeScript(staged, script); !problem.isEmpty())
                return problem;
        const QString scriptPath = staged.stagingFolder + QStringLiteral("/setup.iss");
        writeCrlfFile(scriptPath, installerScriptLines(script));
        const ProgramRun compiled = compileScript(scriptPath);
        if (compiled.exitCode != 0)
            return "the installer compiler failed: " + compiled.output + compiled.errors;
    } catch (const std::exception& failure) {
        return QString::fromLocal8Bit(failure.what());
    }
    return {};
}
