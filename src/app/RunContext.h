#pragma once

#include "app/RunMode.h"
#include "app/StartupPaths.h"

// What start-up decided: the folders and the run mode, fixed for the life of the process.
struct RunContext {
    StartupPaths paths;
    LaunchRequest launch;

    bool editorStartedPlainly() const { return launch.modeArgument.size() < 2; }
};
