#pragma once

#include <QStringList>

// The entries of the editor's choice boxes; an entry's position is the index the project stores.
QStringList screenModeNames();   // 29 screen modes of the 3D engine
QStringList sceneNames();        // 17 scenes, the user's own last
QStringList flashQualityNames(); // 2 Flash draw qualities
