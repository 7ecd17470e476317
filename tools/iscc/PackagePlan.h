#pragma once

#include "setupcommon/Payload.h"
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
