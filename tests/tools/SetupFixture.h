#pragma once

#include "support/TempDir.h"

#include <QMap>
#include <QProcessEnvironment>
#include <QStringList>

// What a publishing run leaves behind for the compiler: the program folder with the staging
// folder, the after-install text and (for 3D savers) the engine files, and the script text.
struct PublishedPackage {
    QString programFolder;
    QString title;
    bool threeD = false;
    // Installed path (relative to the system folder) -> content.
    QMap<QString, QByteArray> systemFiles;
};

PublishedPackage writePackage(const TempDir& dir, const QString& title, bool threeD, const QStringList& media);

// The script lines publishing writes, with the given separator in every path.
QStringList scriptLines(const PublishedPackage& package, const QString& outputFolder, QChar separator);

QString writeScript(const PublishedPackage& package, const QStringList& lines);

struct ProgramRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

ProgramRun runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The three folders an installer writes into, redirected into a scratch folder, and a scratch
// home folder of its own (where xscreensaver keeps its settings).
class InstallFolders {
public:
    InstallFolders();
    QString system() const { return dir_.file("system"); }
    QString programFiles() const { return dir_.file("programs"); }
    QString dataHome() const { return dir_.file("data"); }
    QString menu() const { return dataHome() + "/applications"; }
    QString home() const { return home_.path(); }
    QProcessEnvironment environment() const;
    // Every file and folder in the scratch folder, relative to it.
    QStringList contents() const;

private:
    TempDir dir_;
    TempDir home_;
};

ProgramRun compileScript(const QString& scriptPath);
ProgramRun runInstaller(const QString& installer, const InstallFolders& folders);
QString installerPath(const QString& outputFolder, const QString& title);
QStringList filesBelow(const QString& folder);
