#pragma once

#include <QString>
#include <QStringList>

#include "project/SaverDescriptor.h"

// What a publishing run hands to the installer compiler.
struct InstallerScriptInput {
    QString title;
    QString publisher;
    QString webSite;
    QString email;
    QString outputFolder;
    QString programFolder;    // no trailing separator
    QString executableFolder; // with a trailing separator
    bool scene3D = false;
    QString engineFileName = QStringLiteral("3dcore.exe"); // the 3D engine's file in the executable folder
    QChar separator = u'/';
};

// The script input of a publishing run: the descriptor's texts and kind, the program folder
// (holding temp/ and the 3D files) and the installer's output folder.
InstallerScriptInput scriptInputFor(const SaverDescriptor& descriptor, const QString& programFolder,
                                    const QString& outputFolder);

// The lines of setup.iss, in order (written CR LF).
QStringList installerScriptLines(const InstallerScriptInput& input);

// The after-install text showafterinst.txt.
QStringList afterInstallLines(const QString& publisher, const QString& webSite, const QString& email);

// Why a title cannot name a saver (empty when it can): it becomes a file name,
// a folder name and an unquoted script value.
QString titleRefusal(const QString& title);
