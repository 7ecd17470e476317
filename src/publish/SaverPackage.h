#pragma once

#include <QString>
#include <QStringList>

#include "project/FileNames.h"
#include "project/SaverDescriptor.h"
#include "publish/Scene3DPackage.h"

// Everything a publishing run reads from the editor and the distribute dialog.
struct PackageInput {
    SaverDescriptor descriptor;  // kind code, publisher, web site, e-mail, title; options "1"
    QString programFolder;       // staging happens in ‹program folder›/temp
    QString executable;          // the running program, copied as ‹title›.scr
    QString projectFile;         // copied as info.dat
    QStringList slides;          // copied for the slide-show kind
    QStringList music;           // copied for every kind
    QString swfPath;             // copied for the Flash kind when it exists
    QString videoPath;           // copied for the video kind when it exists
    QString outputFolder;        // where the installer is made
    Scene3DPackageInput scene3D; // for the 3D kind: the textures, run settings and engine files
};

// The staged package: ‹program folder›/temp/‹title›.scr and the package folder
// ‹program folder›/temp/‹title› with info.dat, info2.dat and the media.
struct StagedPackage {
    QString stagingFolder;
    QString saverExecutable;
    QString packageFolder;
    QStringList stagedFiles; // what this run wrote, for the clean-up
};

// The media the package of `input` must carry that are missing or cannot be read:
// the slides of a slide show, every music file, the movie of a Flash saver, the video of a video saver.
QStringList unreadableMedia(const PackageInput& input);

// Writes showafterinst.txt, stages the package and writes info2.dat. A copy
// never replaces an existing file and a failed copy leaves the file out; a
// folder or text file that cannot be made stops the run (platform::Failure).
// A package folder left by an unfinished run holds only copies and is cleared.
StagedPackage stagePackage(const PackageInput& input);

// Removes what the run staged, then the package and staging folders when empty.
void cleanUpPackage(const StagedPackage& package);
