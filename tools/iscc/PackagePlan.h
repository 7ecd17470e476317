#pragma once

#include "setupcommon/Payload.h"
#include "setupcommon/SaverNeeds.h"
#include "setupcommon/SetupScript.h"

#include <QStringList>

// What goes into an installer: the manifest and, entry for entry, the source file to read.
struct PackagePlan {
    setup::Manifest manifest;
    QStringList sources;
};

// Resolves the script's paths (relative ones against the script's folder), expands wildcards
// and reads the InfoAfterFile. Returns false with error set at the offending line.
bool planPackage(const setup::SetupScript& script, PackagePlan& plan, setup::ScriptError& error);

// Resolves a path written in the script against the script's folder.
QString scriptRelativePath(const setup::SetupScript& script, const QString& written);

// What the saver in the plan carries, as far as its needs go: the kind code of the descriptor
// ‹title›/info2.dat beside ‹title›.scr, and the files of the saver folder ‹title›.
setup::SaverContents saverContents(const PackagePlan& plan);
