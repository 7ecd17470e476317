#pragma once

#include <QStringList>

// The entries of the editor's choice boxes; an entry's position is the index the project stores.
QStringList screenModeNames();   // 29 screen modes of the 3D engine
QStringList sceneNames();        // the scene catalogue's entries
QStringList flashQualityNames(); // 2 Flash draw qualities
