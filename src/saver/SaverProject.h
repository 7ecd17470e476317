#pragma once

#include <QString>

#include "project/Project.h"
#include "project/ProjectFile.h"

// The project an installed saver plays: the copy `info.dat` in its folder, read into a project
// at its defaults, with the number fields held within their ranges as the editor's number
// boxes hold them, and the slides and music re-pointed to the saver folder. A load that stops
// early keeps what it read; a missing copy leaves the defaults.
struct SaverProject {
    Project project;
    ProjectReadResult read;
};

SaverProject readSaverProject(const QString& saverFolder);

// The slide timer's first interval: the project's slide interval × 10 ms, or the 100 ms of the
// window's layout when the project holds the layout's own "600" or no number.
int firstSlideTickInterval(const Project& project);
