#pragma once

#include "setupcommon/SetupScript.h"

#include <QString>

// Turns a parsed installer script into one self-installing file: the installer stub, the
// payload as one solid xz stream, and the trailer.
class Compiler {
public:
    explicit Compiler(QString stubPath) : stubPath_(std::move(stubPath)) {}

    // Compiles the script; returns the installer path, or an empty string with error set.
    // Problems tied to a script line are reported with that line.
    QString compile(const setup::SetupScript& script, setup::ScriptError& error);

private:
    QString stubPath_;
};

// The installer file suffix of this platform (".run" or ".exe").
QString installerSuffix();
