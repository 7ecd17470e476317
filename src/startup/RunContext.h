#pragma once

#include "startup/RunMode.h"
#include "startup/StartupPaths.h"

// What start-up decided: the folders and the run mode, fixed for the life of the process.
struct RunContext {
    StartupPaths paths;
    LaunchRequest launch;

    bool editorStartedPlainly() const { return launch.modeArgument.size() < 2; }
};
