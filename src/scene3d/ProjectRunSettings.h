#pragma once

#include <QSize>

#include "project/Project.h"
#include "scene3d/RunSettings.h"

// The run settings of a 3D project: the screen size when written, the 3D page's values, and
// one texture per entry of the texture list.
RunSettings runSettingsOf(const Project& project, QSize screen);
