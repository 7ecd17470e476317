#pragma once

#include "setupcommon/SetupScript.h"

#include <QString>

// Turns a parsed installer script into one self-installing file: the shell part that checks
// the saver's needs, the installer stub, the payload as one solid xz stream, and the trailer.
class Compiler {
public:
    explicit Compiler(QString stubPath) : stubPath_(std::move(stubPath)) {}

    struct Output {
        QString installer;
        QString debianPackage;        // empty when it could not be made
        QString debianPackageProblem; // why not
        QString runsOn;               // "Runs on Debian 12 and 13", from the versions the saver needs
    };

    // Compiles the script into the self-installing file and, beside it, the Debian package
    // (whose failure leaves the installer standing). Returns an empty installer path with error
    // set when the installer cannot be made; problems tied to a script line name that line.
    Output compile(const setup::SetupScript& script, setup::ScriptError& error);

private:
    QString stubPath_;
};

// The installer file suffix of this platform (".run" or ".exe").
QString installerSuffix();
