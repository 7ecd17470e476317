#pragma once

#include <QString>

// Checks that root/relative stays inside root on disk too: no component may be a link (or a
// link's target) that leads out of root, every existing parent must be a folder, and the file
// itself must not be a folder. On failure returns false and sets error.
bool landsInside(const QString& root, const QString& relative, QString& error);
