#pragma once

#include <QString>

// The last word of a publishing run: where the files are, and which systems the saver runs on.
struct DistributedFiles {
    QString outputFolder;
    QString installerName;     // ‹title›_setup.run
    QString debianPackageName; // empty when the compiler made none
    QString runsOn;            // "Runs on Debian 12 and 13"; empty when the compiler did not say
};

// The question that ends a publishing run, with what was made.
QString distributedMessage(const DistributedFiles& files);

// The compiler's line that names the systems the saver runs on, from all it printed.
QString runsOnLine(const QString& compilerOutput);
